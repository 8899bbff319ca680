// Ten minutes on the autopilot in the forest: the car drives on, upright, on the road; the road
// behind it is released so a long run stays bounded; and a seed gives the same run every time.
// Steering hard into either edge at speed, the barrier holds the car on the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "game/world/RoadDestroy.h"
#include "game/world/RoadSpawner.h"
#include "content/models/RoadPieces.h"
#include "content/scenes/DrivingSceneBuilder.h"
#include "support/DriveRig.h"

namespace scenarios_drive_scenario_test {

using testsupport::DriveRig;

struct DriveRun {
    glm::vec3 position{0.0f};
    glm::vec3 up{0.0f};
    float lowestUp = 1.0f;
    float widest = 0.0f;  // largest |X| seen
    size_t mostPiecesKept = 0;
    size_t mostPiecesInScene = 0;
};

size_t roadPiecesInScene() {
    size_t n = 0;
    for (const auto& root : engine::SceneManager::activeScene().roots())
        if (root->getComponent<game::RoadDestroy>()) ++n;
    return n;
}

DriveRun autopilot(unsigned seed, double seconds) {
    DriveRig::Options o;
    o.run.autopilot = true;
    o.run.seed = seed;
    DriveRig rig(o);
    auto* spawner = engine::GameObject::find("RoadSpawner")->getComponent<game::RoadSpawner>();
    DriveRun r;
    const long frames = static_cast<long>(seconds / DriveRig::kFrame + 0.5);
    for (long i = 0; i < frames; ++i) {
        rig.frames(1);
        r.lowestUp = std::min(r.lowestUp, rig.up().y);
        r.widest = std::max(r.widest, std::abs(rig.position().x));
        if (i % 60 == 0) {
            r.mostPiecesKept = std::max(r.mostPiecesKept, spawner->piecesKept());
            r.mostPiecesInScene = std::max(r.mostPiecesInScene, roadPiecesInScene());
        }
    }
    r.position = rig.position();
    r.up = rig.up();
    return r;
}

bool sameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(DriveScenarioTest, TenMinutesOnTheAutopilotStayUprightOnTheRoadWithBoundedRoad) {
    const DriveRun a = autopilot(7, 600.0);
    std::printf("[ figures  ] 10 min: %.0f units, lowest up.y %.4f, widest |x| %.2f, road pieces kept <= %zu, "
                "in scene <= %zu\n",
                a.position.z, a.lowestUp, a.widest, a.mostPiecesKept, a.mostPiecesInScene);
    EXPECT_GT(a.position.z, 5000.0f);
    EXPECT_GT(a.up.y, 0.95f);
    EXPECT_GT(a.lowestUp, 0.9f) << "never on its side or roof";
    EXPECT_LT(a.widest, 7.5f) << "stays on the asphalt";
    EXPECT_LE(a.mostPiecesInScene, 30u);
    EXPECT_LE(a.mostPiecesKept, 30u);

    const DriveRun b = autopilot(7, 600.0);
    EXPECT_TRUE(sameBits(a.position, b.position)) << "same seed, same run";
    EXPECT_TRUE(sameBits(a.up, b.up));
}

TEST(DriveScenarioTest, FullLockIntoEitherBarrierAtSpeedKeepsTheCarUprightOnTheRoad) {
    struct Case {
        const char* name;
        float steer;
    };
    for (const Case& c : {Case{"left", -1.0f}, Case{"right", 1.0f}}) {
        SCOPED_TRACE(c.name);
        DriveRig rig(DriveRig::emptyRoad());
        rig.gas(1.0f);
        rig.seconds(4.0);
        ASSERT_GT(rig.speed(), 50.0f) << "at speed before turning";
        rig.steer(c.steer);
        float widest = 0.0f, lowestUp = 1.0f, lowestY = 10.0f;
        for (int i = 0; i < 30 * 60; ++i) {
            rig.frames(1);
            widest = std::max(widest, std::abs(rig.position().x));
            lowestUp = std::min(lowestUp, rig.up().y);
            lowestY = std::min(lowestY, rig.position().y);
        }
        std::printf("[ figures  ] full %s for 30 s: widest |x| %.2f, lowest up.y %.3f, lowest y %.2f\n", c.name, widest,
                    lowestUp, lowestY);
        EXPECT_LT(widest, 8.5f) << "held by the barrier";
        EXPECT_GT(widest, 7.5f) << "it did reach the barrier";
        EXPECT_GT(lowestUp, 0.9f) << "never on its side or roof";
        EXPECT_GT(lowestY, 0.3f) << "on the road, not below it";
        EXPECT_EQ(rig.position().x < 0.0f, c.steer < 0.0f);
    }
}


// Weaving from barrier to barrier at speed among traffic in the high-riding rally car: pressed to
// a barrier, or pushed there by a car it hit, it rolls onto its edge and takes off; the barrier
// must still hold it on the road (these runs went over a knee-high wall and on across the open
// ground).
TEST(DriveScenarioTest, WeavingFromBarrierToBarrierAmongTrafficNeverTakesTheCarOverABarrier) {
    struct Case {
        int car;
        double hold;  // seconds of full lock each way
        unsigned seed;
    };
    const Case cases[] = {{6, 4.5, 3}, {6, 6.0, 2}, {6, 6.0, 4}};
    for (const Case& c : cases) {
        char trace[64];
        std::snprintf(trace, sizeof trace, "car %d, %.1f s a side, seed %u", c.car, c.hold, c.seed);
        SCOPED_TRACE(trace);
        DriveRig::Options o;
        o.run.car = c.car;
        o.run.seed = c.seed;
        DriveRig rig(o);
        rig.gas(1.0f);
        float side = 1.0f;
        double turnAt = c.hold;  // from the scene's start: the first turn comes at once
        float widest = 0.0f;
        for (long i = 0; i < static_cast<long>(60.0 / DriveRig::kFrame); ++i) {
            if (rig.time() >= turnAt) {
                side = -side;
                turnAt += c.hold;
            }
            rig.steer(side);
            rig.frames(1);
            widest = std::max(widest, std::abs(rig.position().x));
        }
        EXPECT_LT(widest, content::RoadPieces::kBarrierInner) << "the car went over a barrier";
        EXPECT_GT(widest, 7.5f) << "it did reach a barrier";
    }
}


// Down or S brakes and then reverses. Held from the start, the car backs off the first piece,
// behind which no road is ever laid: it must stop there on the road, not fall for ever (the reset
// would only set it back where it is along the road, over nothing).
TEST(DriveScenarioTest, ReversingFromTheStartStopsAtTheRoadsBeginningOnTheRoad) {
    DriveRig rig(DriveRig::emptyRoad());
    rig.gas(-1.0f);
    float lowestY = 10.0f;
    for (int i = 0; i < 20 * 60; ++i) {
        rig.frames(1);
        lowestY = std::min(lowestY, rig.position().y);
    }
    EXPECT_GT(lowestY, 0.3f) << "on the road, not below it";
    EXPECT_GT(rig.position().z, -content::DrivingSceneBuilder::kFirstPieceBehind);
    EXPECT_LT(rig.position().z, -content::DrivingSceneBuilder::kFirstPieceBehind + 5.0f) << "it did reverse";
    EXPECT_GT(rig.up().y, 0.9f);
}

}  // namespace scenarios_drive_scenario_test
