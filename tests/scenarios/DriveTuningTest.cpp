// How the player's car drives with the shipped tuning: pick-up, top speed, steering at speed,
// straightening up, and that it stays on its wheels. Figures go to the test log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/Rigidbody.h"
#include "support/DriveRig.h"

using testsupport::DriveRig;

namespace {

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
    DriveRig rig;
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

// Full steering for 2 s at top speed, then released.
struct SteerStep {
    float sideways = 0;        // X moved while steering
    float minUp = 1;           // lowest up.y seen (1 = level)
    double straightAfter = -1;  // seconds after release until heading and drift settle
    float heading = 0;          // degrees from the road at the end of the 2 s
};

SteerStep steerStep(DriveRig& rig, float direction) {
    SteerStep s;
    rig.seconds(1.0);
    rig.gas(1.0f);
    rig.seconds(30.0);
    const float x0 = rig.position().x;
    rig.steer(direction);
    for (int i = 0; i < 120; ++i) {
        rig.frames(1);
        s.minUp = std::min(s.minUp, rig.up().y);
    }
    s.sideways = rig.position().x - x0;
    const glm::vec3 f = rig.forward();
    s.heading = glm::degrees(std::atan2(f.x, f.z));
    rig.steer(0.0f);
    const double t0 = rig.time();
    while (rig.time() - t0 < 3.0) {
        rig.frames(1);
        s.minUp = std::min(s.minUp, rig.up().y);
        const glm::vec3 fw = rig.forward();
        const float drift = rig.body().velocity().x;
        const bool straight = std::abs(glm::degrees(std::atan2(fw.x, fw.z))) < 1.0f && std::abs(drift) < 0.5f;
        if (straight && s.straightAfter < 0) s.straightAfter = rig.time() - t0;
        if (!straight) s.straightAfter = -1;
    }
    return s;
}

TEST(DriveTuningTest, FullSteeringAtTopSpeedChangesLanesUprightAndStraightensWhenReleased) {
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction > 0 ? "right" : "left");
        DriveRig rig;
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

}  // namespace
