// Hits and near misses as the car meets real traffic in a driving scene: each kind of traffic car
// in either lane, the speed bands at the moment of contact, and what the car's condition, camera
// and effects make of a pass followed by a hit of the same car.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/CameraCustomController.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/effects/PlayerCarVFX.h"
#include "game/flow/GameManager.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/traffic/TrafficCarPhysics.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/traffic/TrafficCarsDestroy.h"
#include "support/DriveRig.h"

namespace scenarios_hit_sequence_test {

using engine::GameObject;
using testsupport::DriveRig;

// What the car's condition told its subscribers, in order, with the display speed at the time.
struct Log {
    std::vector<std::string> events;
    std::vector<float> speeds;
    void listen() {
        game::PlayerCollision* c = game::PlayerCollision::Instance;
        auto note = [this](const char* e) {
            events.push_back(e);
            speeds.push_back(game::InGamePlayerStatusUI::Instance->currentSpeed());
        };
        c->OnCollision.subscribe(nullptr, [note] { note("hit"); });
        c->OnLowHealth.subscribe(nullptr, [note] { note("low"); });
        c->OnNearMiss.subscribe(nullptr, [note](engine::Component*, const engine::EventArgs&) { note("near"); });
        c->OnHealthZero.subscribe(nullptr, [note](engine::Component*, const engine::EventArgs&) { note("wreck"); });
    }
    std::string joined() const {
        std::string s;
        for (const std::string& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

DriveRig::Options twoWay() {
    DriveRig::Options o;
    o.scene = "CityDayScene";
    o.run.road = "two-way";
    return o;
}

// Stands the pooled car at (x, z), facing the way its lane drives, with no drive of its own.
GameObject& stand(GameObject& car, float x, float z) {
    car.setActive(false);
    car.transform().setPosition(glm::vec3(x, 0.6f, z));
    const float yaw = x < 0.0f ? glm::pi<float>() : 0.0f;  // oncoming cars face the player
    car.transform().setRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    car.setActive(true);
    car.getComponent<game::TrafficCarPhysics>()->idleSpeed = 0.0f;
    return car;
}

void driveUntil(DriveRig& rig, GameObject& car, float beyond, double limit) {
    const double end = rig.time() + limit;
    while (rig.position().z < car.transform().position().z + beyond && rig.time() < end) {
        if (car.activeSelf()) car.getComponent<game::TrafficCarPhysics>()->idleSpeed = 0.0f;
        rig.frames(1);
    }
}

// A clear road but for the cars a test stands on it.
struct Road {
    DriveRig rig;
    Log log;
    explicit Road(DriveRig::Options o = twoWay()) : rig(o) {
        auto* pool = game::TrafficCarPoolSpawner::Instance;
        while (pool->gameObjectPool.empty() && rig.time() < 1.0) rig.frames(1);  // filled as it starts
        pool->setEnabled(false);
        for (GameObject* g : pool->gameObjectPool) g->setActive(false);
        log.listen();
    }
    GameObject& car(size_t i) { return *game::TrafficCarPoolSpawner::Instance->gameObjectPool.at(i); }
    int health() const { return game::PlayerCollision::Instance->healthAmount; }
    // Gas from where the car is until it touches the car standing `ahead` in its path.
    float hitFrom(GameObject& other, float ahead) {
        stand(other, rig.position().x, rig.position().z + ahead);
        rig.gas(1.0f);
        auto* physics = other.getComponent<game::TrafficCarPhysics>();
        float speed = 0.0f;
        const double end = rig.time() + 10.0;
        while (physics->frontTraction != 0.0f && rig.time() < end) {
            physics->idleSpeed = 0.0f;
            rig.frames(1);
            speed = game::InGamePlayerStatusUI::Instance->currentSpeed();
        }
        rig.gas(0.0f);
        return speed;
    }
};

TEST(HitSequenceScenarioTest, EachKindInEitherLaneIsANearMissThenCostsOnceWhenHit) {
    // Every car of the pool: the pool holds each template in several paints.
    size_t kinds = 0;
    {
        DriveRig rig(twoWay());
        kinds = game::TrafficCarPoolSpawner::Instance->gameObjectPool.size();
    }
    ASSERT_GE(kinds, 6u);
    for (size_t k = 0; k < kinds; ++k) {
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE("car " + std::to_string(k) + (side < 0 ? " left" : " right"));
            Road road;
            DriveRig& rig = road.rig;
            const Log& log = road.log;
            GameObject& other = road.car(k);
            const float half = other.getComponent<engine::BoxCollider>()->size().x * 0.5f;
            const float carHalf = rig.car().getComponent<engine::BoxCollider>()->size().x * 0.5f;
            rig.gas(1.0f);
            stand(other, side * (carHalf + 0.7f + half), rig.position().z + 40.0f);
            driveUntil(rig, other, 15.0f, 20.0);
            EXPECT_EQ(log.joined(), "near");
            // The same appearance, now in the car's path.
            other.transform().setPosition(glm::vec3(rig.position().x, 0.6f, rig.position().z + 30.0f));
            other.getComponent<engine::Rigidbody>()->setVelocity(glm::vec3(0.0f));
            auto* destroy = other.getComponent<game::TrafficCarsDestroy>();
            EXPECT_FALSE(destroy->isHit);
            driveUntil(rig, other, 0.0f, 1.5);
            rig.gas(0.0f);
            rig.seconds(3.0);
            ASSERT_FALSE(log.events.empty());
            EXPECT_EQ(log.events.front(), "near");
            const auto hits = std::count(log.events.begin(), log.events.end(), std::string("hit"));
            EXPECT_EQ(hits, 1) << log.joined();
            int cost = 0;
            for (size_t i = 0; i < log.events.size(); ++i)
                if (log.events[i] == "hit") cost = log.speeds[i] > game::RoadBonusScoreCalc::Instance->highSpeedBarrier() ? 20 : 5;
            EXPECT_EQ(road.health(), 100 - cost) << log.joined();
            EXPECT_FALSE(other.activeSelf()) << "switched off 2 s after the hit, inside the zone: no second near miss";
        }
    }
}

TEST(HitSequenceScenarioTest, ARealContactCostsByTheSpeedBandItHappensIn) {
    const float aheads[] = {1.0f, 3.0f, 6.0f, 12.0f, 20.0f, 40.0f, 80.0f};
    for (float ahead : aheads) {
        SCOPED_TRACE("from " + std::to_string(ahead));
        Road road;
        const float speed = road.hitFrom(road.car(0), ahead);
        const auto* score = game::RoadBonusScoreCalc::Instance;
        const float h = score->highSpeedBarrier(), l = score->lowSpeedBarrier();
        const int expected = speed > h ? 80 : speed > l ? 95 : 100;
        EXPECT_EQ(road.health(), expected) << speed;
        EXPECT_EQ(road.log.joined(), expected == 100 ? "" : "hit");
    }
}

// Frames in which the camera moved, and its largest move in one frame.
struct Shake {
    int frames = 0;
    float largest = 0.0f;
};
Shake watchCamera(DriveRig& rig, double seconds) {
    engine::Transform& cam = game::CameraCustom::Instance->transform();
    Shake s;
    glm::vec3 last = cam.localPosition();
    for (long i = 0; i < static_cast<long>(seconds / DriveRig::kFrame + 0.5); ++i) {
        rig.frames(1);
        const float moved = glm::distance(cam.localPosition(), last);
        if (moved > 0.0f) ++s.frames;
        s.largest = std::max(s.largest, moved);
        last = cam.localPosition();
    }
    return s;
}

// A hit between the barriers and a wreck each shake the camera once per frame for the burst's
// 0.25 s (the first jitter in the frame of the contact, then 14, then the pull back), the wreck
// with one and a half times the reach. The follow is held still so only the shake moves it.
TEST(HitSequenceScenarioTest, AHitAndAWreckEachShakeTheCameraForOneBurst) {
    struct Case {
        const char* name;
        int health;
        const char* events;
        float reach;
    };
    const Case cases[] = {{"hit", 100, "hit", 1.0f}, {"wreck", 0, "wreck", 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Road road;
        game::PlayerCollision::Instance->healthAmount = c.health;
        road.hitFrom(road.car(0), 30.0f);  // below the high-speed barrier: no jitter of its own
        ASSERT_LT(game::InGamePlayerStatusUI::Instance->currentSpeed(), game::RoadBonusScoreCalc::Instance->highSpeedBarrier());
        EXPECT_EQ(road.log.joined(), c.events);
        game::CameraCustom& camera = *game::CameraCustom::Instance;
        camera.setLerpspeed(0.0f);
        const Shake s = watchCamera(road.rig, 1.0);
        EXPECT_EQ(s.frames, 15);
        EXPECT_LE(s.largest, camera.GetShakeMagnitude() * 0.6f * c.reach * 2.0f + 1e-5f)
            << "two jitters at most apart from each other";
    }
}

// The tail-light trails follow the speed against the high-speed barrier in every step, also while
// the car rolls out after the end; the tyre trails follow the steering.
TEST(HitSequenceScenarioTest, TrailsSwitchWithTheSpeedAndTheSteeringThroughARun) {
    DriveRig::Options o = twoWay();
    o.run.daytime = "night";
    o.live = false;
    Road road(o);
    auto* vfx = road.rig.car().getComponent<game::PlayerCarVFX>();
    ASSERT_FALSE(vfx->tailLightTrailsList.empty());
    ASSERT_FALSE(vfx->tireTrailsList.empty());
    const float h = game::RoadBonusScoreCalc::Instance->highSpeedBarrier();
    int tailWrong = 0, tireOutside = 0, tireOn = 0, tailOn = 0, tailOnAfterEnd = 0;
    for (int i = 0; i < 60 * 14; ++i) {
        const double t = road.rig.time();
        road.rig.gas(t > 4.5 ? 1.0f : 0.0f);
        const bool steering = t > 9.0 && t < 9.5;
        road.rig.steer(steering ? 0.5f : 0.0f);
        if (i == 60 * 11) game::PlayerCarFuelSystem::Instance->fuel = 0.0f;  // the run ends, the car rolls out
        road.rig.frames(1);
        const float v = game::InGamePlayerStatusUI::Instance->currentSpeed();
        const bool tail = vfx->tailLightTrailsList.front()->emitting;
        const bool tire = vfx->tireTrailsList.front()->emitting;
        if (v != h && tail != (v > h)) ++tailWrong;
        tailOn += tail;
        if (tail && game::GameManager::Instance->gameHasEnded) ++tailOnAfterEnd;
        tireOn += tire;
        if (tire && !(t > 8.98 && t < 9.52)) ++tireOutside;
    }
    EXPECT_EQ(tailWrong, 0);
    EXPECT_GT(tailOn, 60);
    EXPECT_GT(tailOnAfterEnd, 0) << "still above the barrier as it rolls out";
    EXPECT_GE(tireOn, 28);
    EXPECT_EQ(tireOutside, 0);
}

// After the end contacts still go through the speed bands; at zero health they cost nothing more
// but still tell the subscribers, and wreck no car.
TEST(HitSequenceScenarioTest, AfterTheEndAHitStillCostsByItsBand) {
    struct Case {
        const char* name;
        int health;
        int after;
        const char* events;
    };
    const Case cases[] = {{"full health", 100, 80, "hit"}, {"zero health", 0, 0, "hit low"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Road road;
        road.rig.gas(1.0f);
        road.rig.seconds(6.0);
        road.rig.gas(0.0f);
        game::PlayerCarFuelSystem::Instance->fuel = 0.0f;
        road.rig.frames(2);
        ASSERT_TRUE(game::GameManager::Instance->gameHasEnded);
        game::PlayerCollision::Instance->healthAmount = c.health;
        stand(road.car(0), road.rig.position().x, road.rig.position().z + 10.0f);
        road.rig.seconds(1.0);
        EXPECT_EQ(road.log.joined(), c.events);
        ASSERT_FALSE(road.log.speeds.empty());
        EXPECT_GT(road.log.speeds.front(), game::RoadBonusScoreCalc::Instance->highSpeedBarrier());
        EXPECT_EQ(road.health(), c.after);
    }
}

// A continue after a wreck: the car held through the new countdown costs nothing when a car runs
// into it, and once it drives again a hit costs by its band from full health.
TEST(HitSequenceScenarioTest, AfterAContinueHitsCostAgainFromFullHealth) {
    Road road;
    game::PlayerCollision::Instance->healthAmount = 0;
    road.hitFrom(road.car(0), 30.0f);
    EXPECT_EQ(road.log.joined(), "wreck");
    road.rig.seconds(3.0);
    game::GameManager::Instance->PlayerReward_Continue();
    GameObject& behind = road.car(2);
    stand(behind, 0.0f, road.rig.position().z - 12.0f);
    behind.getComponent<game::TrafficCarPhysics>()->idleSpeed = 20.0f;
    road.rig.seconds(3.0);
    EXPECT_EQ(road.health(), 100);
    EXPECT_EQ(road.log.joined(), "wreck");
    road.rig.seconds(1.2);  // "GO!" and its second
    ASSERT_TRUE(game::GameManager::Instance->gameIsResumed);
    const float speed = road.hitFrom(road.car(3), 60.0f);
    EXPECT_EQ(road.log.joined(), "wreck hit");
    EXPECT_EQ(road.health(), speed > game::RoadBonusScoreCalc::Instance->highSpeedBarrier() ? 80 : 95);
}

// The car's own effects in a real contact: a hit leaving 31 shows only the debris, one leaving 30
// also the smoke, where the two cars met; a wreck shows the explosion and no debris.
TEST(HitSequenceScenarioTest, ARealHitShowsDebrisAndSmokeAndAWreckTheExplosion) {
    struct Case {
        const char* name;
        int health;  // before a hit between the barriers, which costs 5
        const char* events;
        bool debris, smoke, explosion;
    };
    const Case cases[] = {
        {"31 left", 36, "hit", true, false, false},
        {"30 left", 35, "hit low", true, true, false},
        {"wreck", 0, "wreck", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig::Options o = twoWay();
        o.run.daytime = "night";
        Road road(o);
        auto* vfx = road.rig.car().getComponent<game::PlayerCarVFX>();
        game::PlayerCollision::Instance->healthAmount = c.health;
        road.hitFrom(road.car(0), 30.0f);
        EXPECT_EQ(road.log.joined(), c.events);
        EXPECT_EQ(vfx->scratchDebris->isPlaying(), c.debris);
        EXPECT_EQ(vfx->damageSmoke->isPlaying(), c.smoke);
        EXPECT_EQ(vfx->explosion->isPlaying(), c.explosion);
        if (c.debris) {
            EXPECT_LT(glm::distance(vfx->scratchDebris->transform().position(), game::PlayerCollision::Instance->collisionLoc()),
                      1e-3f);
        }
    }
}

}  // namespace scenarios_hit_sequence_test
