// Three minutes of a two-way night run on the autopilot with traffic both ways: the pool is made
// once and only reused, it never holds more cars than its slots, and cars the player has passed
// leave the road within the removal check's interval plus its wait; and the autopilot touches at
// most one car a minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/TrafficContactCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/traffic/TrafficCarPhysics.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "game/world/ObjectPoolingMaster.h"
#include "game/world/RoadDestroy.h"
#include "support/DriveRig.h"

namespace scenarios_traffic_scenario_test {

using testsupport::DriveRig;

// Every object of the scene that is not part of a road piece (road pieces are fresh copies by
// design; everything else must stay the same objects for the whole run).
std::set<uint64_t> objectsOtherThanRoad() {
    std::set<uint64_t> ids;
    for (const auto& root : engine::SceneManager::activeScene().roots()) {
        if (root->getComponent<game::RoadDestroy>()) continue;
        struct Walk {
            static void add(const engine::GameObject& g, std::set<uint64_t>& out) {
                out.insert(g.id());
                for (const auto& c : g.children()) add(*c, out);
            }
        };
        Walk::add(*root, ids);
    }
    return ids;
}

TEST(TrafficScenarioTest, ThreeMinutesOfATwoWayNightRunReuseThePoolAndClearPassedCars) {
    DriveRig::Options o;
    o.run.autopilot = true;
    o.run.road = "two-way";
    o.run.daytime = "night";
    o.run.seed = 21;
    DriveRig rig(o);
    auto* spawner = dynamic_cast<game::TrafficCarPoolSpawner*>(game::ObjectPoolingMaster::Instance);
    ASSERT_NE(spawner, nullptr);
    rig.frames(2);  // the spawner has started and made its pool
    const size_t poolSize = spawner->gameObjectPool.size();
    ASSERT_GT(poolSize, 0u);
    const std::set<uint64_t> before = objectsOtherThanRoad();

    std::map<const engine::GameObject*, double> passedSince;  // car -> when the player passed it
    double longestStay = 0.0;
    int mostActive = 0;
    bool sawOncoming = false, sawWithUs = false;
    const long frames = static_cast<long>(180.0 / DriveRig::kFrame);
    for (long i = 0; i < frames; ++i) {
        rig.frames(1);
        mostActive = std::max(mostActive, spawner->activeCount());
        const double now = rig.time();
        const float playerZ = rig.position().z;
        for (const engine::GameObject* car : spawner->gameObjectPool) {
            if (!car->activeInHierarchy()) {
                passedSince.erase(car);
                continue;
            }
            const glm::vec3 p = car->transform().position();
            (car->transform().forward().z < 0.0f ? sawOncoming : sawWithUs) = true;
            if (playerZ <= p.z) {  // still ahead of the player (or placed ahead again)
                passedSince.erase(car);
                continue;
            }
            auto [it, fresh] = passedSince.emplace(car, now);
            longestStay = std::max(longestStay, now - it->second);
        }
        if (i % 600 == 0) {
            EXPECT_EQ(objectsOtherThanRoad(), before) << "at " << now << " s";
        }
    }
    EXPECT_EQ(objectsOtherThanRoad(), before);
    EXPECT_LE(mostActive, static_cast<int>(poolSize));
    EXPECT_LE(longestStay, 4.0 + 2 * DriveRig::kFrame) << "a passed car stayed on the road";
    EXPECT_TRUE(sawOncoming && sawWithUs);
    EXPECT_GT(spawner->spawned(), 100u);
    EXPECT_LE(rig.car().getComponent<content::TrafficContactCounter>()->contacts(), 3u) << "at most one a minute";
}

// The real pool, lanes and car templates together: every car on the road faces its lane's way
// and was given its lane's share of the player's top acceleration when the pool placed it.
TEST(TrafficScenarioTest, EachCarOnTheRoadFacesItsLanesWayAtItsLanesSpeed) {
    struct Case {
        const char* road;
        bool oncomingLeft;  // lanes left of the centre carry oncoming cars
    };
    const std::vector<Case> cases = {{"two-way", true}, {"one-way", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        DriveRig::Options o;
        o.run.road = c.road;
        o.run.seed = 3;
        DriveRig rig(o);
        auto* spawner = dynamic_cast<game::TrafficCarPoolSpawner*>(game::ObjectPoolingMaster::Instance);
        ASSERT_NE(spawner, nullptr);
        const float top = rig.car().getComponent<game::PlayerCarPhysics>()->accelSpeed;
        ASSERT_GT(top, 0.0f);
        rig.gas(1.0f);
        rig.seconds(8.0);
        int oncoming = 0, withUs = 0;
        for (const engine::GameObject* car : spawner->gameObjectPool) {
            if (!car->activeInHierarchy()) continue;
            const float idle = car->getComponent<game::TrafficCarPhysics>()->idleSpeed;
            if (idle == 0.0f) continue;  // hit by the player: it lost its drive
            const float x = car->transform().position().x;
            SCOPED_TRACE("car at x " + std::to_string(x));
            const bool towardUs = c.oncomingLeft && x < 0.0f;
            if (towardUs) {
                ++oncoming;
                EXPECT_LT(car->transform().forward().z, -0.9f);
                EXPECT_GE(idle, top / 20.0f * 0.9999f);
                EXPECT_LE(idle, top / 18.0f * 1.0001f);
            } else {
                ++withUs;
                EXPECT_GT(car->transform().forward().z, 0.9f);
                EXPECT_GE(idle, top * 0.25f * 0.9999f);
                EXPECT_LE(idle, top / 3.0f * 1.0001f);
            }
        }
        EXPECT_GT(withUs, 0);
        if (c.oncomingLeft) {
            EXPECT_GT(oncoming, 0);
        }
    }
}

}  // namespace scenarios_traffic_scenario_test
