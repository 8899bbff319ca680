// How the player's car drives with the shipped tuning: pick-up, top speed, steering at speed,
// lane changes on keys at top and low speed, straightening up, and that it stays on its wheels.
// Figures go to the test log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/Rigidbody.h"
#include "support/DriveRig.h"

namespace scenarios_drive_tuning_test {

using testsupport::DriveRig;

// Gas from standstill until the speed levels off.
struct PickUp {
    double timeTo100 = -1.0;  // seconds until the display speed passes 100
    float at10 = 0, at20 = 0, top = 0;
    float lastFiveSecondsGain = 0;  // display speed gained over the last 5 s of 40
};

PickUp pickUp(DriveRig& rig) {
    PickUp p;
    rig.seconds(1.0);  // settle on the springs
    const double t0 = rig.time();
    rig.gas(1.0f);
    float at35 = 0;
    while (rig.time() - t0 < 40.0) {
        rig.frames(1);
        const double t = rig.time() - t0;
        const float v = rig.displaySpeed();
        if (p.timeTo100 < 0 && v > 100.0f) p.timeTo100 = t;
        if (std::abs(t - 10.0) < 0.5 * DriveRig::kFrame) p.at10 = v;
        if (std::abs(t - 20.0) < 0.5 * DriveRig::kFrame) p.at20 = v;
        if (std::abs(t - 35.0) < 0.5 * DriveRig::kFrame) at35 = v;
        p.top = std::max(p.top, v);
    }
    p.lastFiveSecondsGain = rig.displaySpeed() - at35;
    return p;
}

TEST(DriveTuningTest, GasFromStandstillPassesOneHundredQuicklyAndLevelsOff) {
    DriveRig rig(DriveRig::emptyRoad());
    const PickUp p = pickUp(rig);
    std::printf("[ figures  ] 0-100: %.2f s; at 10 s %.1f, at 20 s %.1f, top %.1f, last 5 s +%.2f\n", p.timeTo100,
                p.at10, p.at20, p.top, p.lastFiveSecondsGain);
    EXPECT_GT(p.timeTo100, 0.0);
    EXPECT_LT(p.timeTo100, 6.0);
    EXPECT_GT(p.top, 150.0f);
    EXPECT_LT(p.top, 250.0f);
    EXPECT_LT(std::abs(p.lastFiveSecondsGain), 0.01f * p.top);
    EXPECT_GT(rig.up().y, 0.99f);
    EXPECT_LT(std::abs(rig.position().x), 0.5f) << "the car should run straight with no steering";
}

// A driver on the axes: gas held (or, with a cruise speed, pulsed to keep that body speed) and
// the steering set by the test; records the lowest up.y and the largest heading off the road.
struct Driver {
    DriveRig& rig;
    float cruise = 0;  // body speed to keep; 0: gas held
    float minUp = 1;
    float maxYaw = 0;  // degrees

    static float yaw(const glm::vec3& f) { return glm::degrees(std::atan2(f.x, f.z)); }
    void frame() {
        rig.gas(cruise <= 0 || rig.speed() < cruise ? 1.0f : 0.0f);
        rig.frames(1);
        minUp = std::min(minUp, rig.up().y);
        maxYaw = std::max(maxYaw, std::abs(yaw(rig.forward())));
    }
    void seconds(double s) {
        const double t0 = rig.time();
        while (rig.time() - t0 < s - 0.5 * DriveRig::kFrame) frame();
    }
    // Settles on the springs, then gets up to speed.
    void start() {
        rig.seconds(1.0);
        seconds(cruise > 0 ? 8.0 : 30.0);
    }
    // Watches 3 s after the steering is let go; seconds until heading and drift have settled for
    // good (-1: not within the 3 s).
    double straightAfterRelease() {
        rig.steer(0.0f);
        const double t0 = rig.time();
        double settled = -1;
        while (rig.time() - t0 < 3.0) {
            frame();
            const bool straight = std::abs(yaw(rig.forward())) < 1.0f && std::abs(rig.body().velocity().x) < 0.5f;
            if (straight && settled < 0) settled = rig.time() - t0;
            if (!straight) settled = -1;
        }
        return settled;
    }
};

// Full steering for 2 s at top speed, then released.
struct SteerStep {
    float sideways = 0;        // X moved while steering
    float minUp = 1;           // lowest up.y seen (1 = level)
    double straightAfter = -1;  // seconds after release until heading and drift settle
    float heading = 0;          // degrees from the road at the end of the 2 s
};

SteerStep steerStep(DriveRig& rig, float direction) {
    Driver d{rig};
    d.start();
    SteerStep s;
    const float x0 = rig.position().x;
    rig.steer(direction);
    d.seconds(2.0);
    s.sideways = rig.position().x - x0;
    s.heading = Driver::yaw(rig.forward());
    s.straightAfter = d.straightAfterRelease();
    s.minUp = d.minUp;
    return s;
}

TEST(DriveTuningTest, FullSteeringAtTopSpeedChangesLanesUprightAndStraightensWhenReleased) {
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction > 0 ? "right" : "left");
        DriveRig rig(DriveRig::emptyRoad());
        const SteerStep s = steerStep(rig, direction);
        std::printf("[ figures  ] steer %s 2 s at top speed: moved %.1f, heading %.1f deg, lowest up.y %.3f, "
                    "straight %.2f s after release\n",
                    direction > 0 ? "right" : "left", s.sideways, s.heading, s.minUp, s.straightAfter);
        EXPECT_GT(s.sideways * direction, 4.0f) << "a lane or more";
        EXPECT_GT(s.minUp, 0.9f) << "no roll-over";
        EXPECT_GE(s.straightAfter, 0.0);
        EXPECT_LT(s.straightAfter, 1.0);
    }
}

// A lane change on keys at a steady speed: a tap of the steering, and the steering held until
// the car has crossed one lane.
constexpr float kLane = 4.0f;
constexpr double kTap = 0.25;

struct LaneChange {
    float tapSideways = 0;      // X gained by a tap, once the car runs straight again
    double tapStraight = -1;    // seconds after the tap until straight
    float tapMaxYaw = 0;        // degrees
    double laneTime = -1;       // seconds of holding until X has moved one lane (-1: not within 3 s)
    double laneStraight = -1;   // seconds after letting go at the lane until straight
    float laneMaxYaw = 0;       // degrees, while held and after
    float minUp = 1;            // over both
    float speed = 0;            // body speed when the tap began
};

LaneChange laneChange(float direction, float cruise) {
    LaneChange c;
    {
        DriveRig rig(DriveRig::emptyRoad());
        Driver d{rig, cruise};
        d.start();
        c.speed = rig.speed();
        const float x0 = rig.position().x;
        d.maxYaw = 0;
        rig.steer(direction);
        d.seconds(kTap);
        c.tapStraight = d.straightAfterRelease();
        c.tapSideways = (rig.position().x - x0) * direction;
        c.tapMaxYaw = d.maxYaw;
        c.minUp = d.minUp;
    }
    DriveRig rig(DriveRig::emptyRoad());
    Driver d{rig, cruise};
    d.start();
    const float x0 = rig.position().x;
    const double t0 = rig.time();
    d.maxYaw = 0;
    rig.steer(direction);
    while (rig.time() - t0 < 3.0 && (rig.position().x - x0) * direction < kLane) d.frame();
    if ((rig.position().x - x0) * direction >= kLane) c.laneTime = rig.time() - t0;
    c.laneStraight = d.straightAfterRelease();
    c.laneMaxYaw = d.maxYaw;
    c.minUp = std::min(c.minUp, d.minUp);
    return c;
}

void printLaneChange(const char* what, float direction, const LaneChange& c) {
    std::printf("[ figures  ] %s, %s at %.1f units/s (display %.0f): tap %.2f s moves %.2f, max yaw %.1f deg, "
                "straight %.2f s after; lane of %.0f in %.2f s, max yaw %.1f deg, straight %.2f s after; "
                "lowest up.y %.4f\n",
                what, direction > 0 ? "right" : "left", c.speed, c.speed * 3.0f, kTap, c.tapSideways, c.tapMaxYaw,
                c.tapStraight, kLane, c.laneTime, c.laneMaxYaw, c.laneStraight, c.minUp);
}

// The car keeps to its wheels and straightens after either move.
void expectSteady(const LaneChange& c) {
    EXPECT_GT(c.minUp, 0.98f) << "no roll";
    EXPECT_LT(c.tapMaxYaw, 15.0f) << "no spin";
    EXPECT_LT(c.laneMaxYaw, 15.0f) << "no spin";
    EXPECT_GE(c.tapStraight, 0.0);
    EXPECT_LT(c.tapStraight, 1.0);
    EXPECT_GE(c.laneStraight, 0.0);
    EXPECT_LT(c.laneStraight, 1.0);
}

TEST(DriveTuningTest, AtTopSpeedATapNudgesTheCarAndHoldingCrossesALaneQuickly) {
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction > 0 ? "right" : "left");
        const LaneChange c = laneChange(direction, 0.0f);
        printLaneChange("top speed", direction, c);
        EXPECT_GT(c.speed * 3.0f, 150.0f) << "at top speed";
        EXPECT_GT(c.tapSideways, 1.0f);
        EXPECT_LT(c.tapSideways, 3.0f);
        EXPECT_GT(c.laneTime, 0.4);
        EXPECT_LT(c.laneTime, 0.8);
        expectSteady(c);
    }
}

// At 50 display km/h the same angle crosses lanes slowly: sideways speed follows the car's speed.
TEST(DriveTuningTest, AtLowSpeedLaneChangesAreSlowerButAsSteady) {
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction > 0 ? "right" : "left");
        const LaneChange c = laneChange(direction, 50.0f / 3.0f);
        printLaneChange("50 km/h", direction, c);
        EXPECT_NEAR(c.speed * 3.0f, 50.0f, 5.0f);
        EXPECT_GT(c.tapSideways, 0.1f);
        EXPECT_LT(c.tapSideways, 1.0f);
        EXPECT_GT(c.laneTime, 0.8);
        EXPECT_LT(c.laneTime, 3.0);
        expectSteady(c);
    }
}

}  // namespace scenarios_drive_tuning_test
