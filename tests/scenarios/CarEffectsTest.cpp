// The car effects in real driving scenes: lights by time of day, reactions to hits and the
// wreck, trails that follow the car's speed and steering, and the continue putting out the smoke.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SenderEvent.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/camera/ShakeableTransform.h"
#include "game/condition/PlayerCollision.h"
#include "game/effects/PlayerCarVFX.h"
#include "game/effects/TrafficCarVFX.h"
#include "game/flow/GameManager.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "support/DriveRig.h"
#include "support/FrontEnd.h"

namespace scenarios_car_effects_test {

using engine::GameObject;
using testsupport::DriveRig;

// Checks the effect components inside running scenes by reading their objects' state: which lights
// are active, which particle systems play and which trails emit. Each rig-based test loads a scene
// through the options built here, then lets it run or triggers damage and events directly, and
// looks at the car's effects. Effects that respond at once are checked without advancing a frame;
// those that need time, such as particles, camera shake and pooled traffic, are checked after the
// rig has run. The references taken from a rig belong to its scene and must not outlive it.
DriveRig::Options at(const std::string& scene, const char* daytime) {
    DriveRig::Options o;
    o.scene = scene;
    o.run.daytime = daytime;
    o.run.autopilot = true;  // on the move, so traffic comes out
    return o;
}

// Both groups must be present and active. A car whose lights aren't assigned yet, or with just one
// group on, counts as unlit.
bool lit(const game::CarVFXMaster& v) {
    return v.carHeadLights && v.carTailLights && v.carHeadLights->activeSelf() && v.carTailLights->activeSelf();
}

// Dereferences the component unchecked, so the player's car must carry one.
game::PlayerCarVFX& vfxOf(DriveRig& rig) { return *rig.car().getComponent<game::PlayerCarVFX>(); }

TEST(CarEffectsTest, LightsAreOnForNightScenesOnlyOnTheCarAndEveryTrafficCar) {
    struct Case {
        const char* name;
        const char* scene;
        const char* daytime;
        bool on;
    };
    const Case cases[] = {
        {"forest by night", "ForestScene", "night", true},
        {"forest by day", "ForestScene", "day", false},
        {"city night scene", "CityNightScene", "night", true},
        {"suburb by day", "SubDayScene", "day", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig rig(at(c.scene, c.daytime));
        rig.seconds(8.0);  // traffic has come out of the pool
        ASSERT_NE(rig.car().getComponent<game::PlayerCarVFX>(), nullptr);
        EXPECT_EQ(lit(vfxOf(rig)), c.on);
        int traffic = 0;
        // The `true` brings in cars that are switched off in the pool as well as those on the
        // road.
        for (auto* t : GameObject::findObjectsOfType<game::TrafficCarVFX>(true)) {
            if (!t->carHeadLights) continue;  // not started yet
            ++traffic;
            EXPECT_EQ(lit(*t), c.on) << t->gameObject().name();
        }
        // Without this, a scene with no traffic would pass, since the loop would have nothing to
        // check.
        EXPECT_GT(traffic, 0);
    }
}

TEST(CarEffectsTest, ATrafficCarKeepsItsLightsThroughEveryAppearanceFromThePool) {
    struct Case {
        const char* name;
        const char* daytime;
        bool on;
    };
    const Case cases[] = {{"night", "night", true}, {"day", "day", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cars are followed frame by frame, because a light that is wrong only in the frame of
        // a reappearance would slip past a check made now and then.
        DriveRig rig(at("ForestScene", c.daytime));
        // A car counts as back from the pool once it has been seen switched off and then on again.
        std::map<const game::TrafficCarVFX*, int> state;  // 1 seen on, 2 then off, 3 on again
        int wrong = 0;
        // 60 × 40 gives 2400 frames, which must be long enough for at least one car to leave the
        // road and come back.
        for (int f = 0; f < 60 * 40; ++f) {
            rig.frames(1);
            for (auto* t : GameObject::findObjectsOfType<game::TrafficCarVFX>(true)) {
                if (!t->carHeadLights) continue;  // not started yet
                // A new entry starts at 0, so a car still waiting in the pool stays there until it
                // is first seen on the road.
                int& s = state[t];
                const bool out = t->gameObject().activeInHierarchy();
                // Each car moves one step at a time: seen on in frame 10 it goes to 1, off in
                // frame 900 to 2, on again in frame 1500 to 3, where it stays.
                if (out && s == 0) s = 1;
                else if (!out && s == 1) s = 2;
                else if (out && s == 2) s = 3;
                if (out && lit(*t) != c.on) ++wrong;
                // By day lit() is false even with one group on, so the check above would miss it;
                // comparing the two groups catches that.
                if (out && (t->carHeadLights->activeSelf() != t->carTailLights->activeSelf())) ++wrong;
            }
        }
        const auto back = std::count_if(state.begin(), state.end(), [](const auto& kv) { return kv.second == 3; });
        EXPECT_GT(back, 0) << "no traffic car came back from the pool in the run";
        EXPECT_EQ(wrong, 0);
    }
}

TEST(CarEffectsTest, TheTrafficBehindTheMainMenuDrivesWithItsLightsOff) {
    testsupport::FrontEnd fe;
    // Counts sightings, not cars: one car on the road through three of the looks adds 3.
    int seen = 0;
    for (int i = 0; i < 10; ++i) {
        fe.seconds(1.0);
        for (auto* t : GameObject::findObjectsOfType<game::TrafficCarVFX>(false)) {
            if (!t->carHeadLights) continue;  // not started yet
            ++seen;
            EXPECT_FALSE(t->carHeadLights->activeSelf()) << t->gameObject().name();
            EXPECT_FALSE(t->carTailLights->activeSelf()) << t->gameObject().name();
        }
    }
    EXPECT_GT(seen, 0) << "no traffic car came out behind the menu";
}

// The cases sit on either side of the limit: 31 health left must give no smoke, 30 must.
TEST(CarEffectsTest, AHitShowsDebrisAndFromThirtyHealthOnTheSmoke) {
    struct Case {
        const char* name;
        int healthAfter;
        bool smoke;
    };
    const Case cases[] = {{"31 left", 31, false}, {"30 left", 30, true}, {"5 left", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig rig(at("ForestScene", "night"));
        game::PlayerCarVFX& vfx = vfxOf(rig);
        // These pointers are used right below, so a missing effect has to end the test here.
        ASSERT_TRUE(vfx.scratchDebris && vfx.damageSmoke && vfx.explosion);
        EXPECT_FALSE(vfx.scratchDebris->isPlaying() || vfx.damageSmoke->isPlaying() || vfx.explosion->isPlaying());
        game::PlayerCollision* car = game::PlayerCollision::Instance;
        // The damage is worked out from the current health, so the car ends at the wanted value
        // whatever it started with: health minus 30 always leaves 30.
        car->Damage(car->healthAmount - c.healthAfter);
        EXPECT_TRUE(vfx.scratchDebris->isPlaying());
        EXPECT_LT(glm::distance(vfx.scratchDebris->transform().position(), car->collisionLoc()), 1e-4f)
            << "the burst goes off where the contact was";
        EXPECT_EQ(vfx.damageSmoke->isPlaying(), c.smoke);
        EXPECT_FALSE(vfx.explosion->isPlaying());
        // Playing begins at once, but particles come out only as time passes, hence the short run
        // before counting them.
        rig.seconds(0.1);
        EXPECT_GT(vfx.scratchDebris->particleCount(), 0u);
    }
}

TEST(CarEffectsTest, TheWreckPlaysTheExplosionAndShakesTheCameraButShowsNoDebris) {
    DriveRig rig(at("ForestScene", "night"));
    game::PlayerCarVFX& vfx = vfxOf(rig);
    // Raises the event itself instead of dealing damage, so no hit takes place and the debris must
    // stay idle.
    game::PlayerCollision::Instance->OnHealthZero.raise(game::PlayerCollision::Instance);
    EXPECT_TRUE(vfx.explosion->isPlaying());
    EXPECT_FALSE(vfx.scratchDebris->isPlaying());
    GameObject* lens = GameObject::find("CameraShake");
    ASSERT_NE(lens, nullptr);
    auto* shake = lens->getComponent<game::ShakeableTransform>();
    ASSERT_NE(shake, nullptr);
    // The camera must still be at rest right after the event; the shake belongs to the delayed
    // blast.
    EXPECT_EQ(shake->trauma, 0.0f);
    rig.seconds(1.05);  // the blast's delay
    EXPECT_GT(shake->trauma, 0.3f);
}

TEST(CarEffectsTest, TrailsFollowSpeedAndSteeringEvents) {
    DriveRig rig(at("ForestScene", "night"));
    game::PlayerCarVFX& vfx = vfxOf(rig);
    // Fixed counts also make sure that the loop over the trails below has something to check.
    ASSERT_EQ(vfx.tireTrailsList.size(), 2u);
    ASSERT_EQ(vfx.tailLightTrailsList.size(), 2u);
    auto* score = game::RoadBonusScoreCalc::Instance;
    auto* physics = vfx.playerCar;
    ASSERT_TRUE(score && physics);
    struct Step {
        const char* name;
        engine::SenderEvent* event;
        // Points at the component's own list, so the steps look at the live trails and not at
        // copies.
        std::vector<engine::TrailRenderer*>* trails;
        bool emitting;
    };
    // The order matters: each "off" step follows its "on" step, so trails have to be emitting
    // before they are told to stop.
    const Step steps[] = {
        {"high speed", &score->OnHighSpeed, &vfx.tailLightTrailsList, true},
        {"low speed", &score->OnLowSpeed, &vfx.tailLightTrailsList, false},
        {"turning", &physics->OnIsTurning, &vfx.tireTrailsList, true},
        {"not turning", &physics->OnIsNotTurning, &vfx.tireTrailsList, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // No frame runs between the event and the check, so the car's real speed and steering
        // can't switch the trails back.
        s.event->raise(nullptr);
        for (engine::TrailRenderer* t : *s.trails) EXPECT_EQ(t->emitting, s.emitting);
    }
}

TEST(CarEffectsTest, TheContinueStopsTheSmoke) {
    DriveRig rig(at("ForestScene", "night"));
    game::PlayerCarVFX& vfx = vfxOf(rig);
    // The continue works through the manager's reference, so it must be this very car's effects.
    ASSERT_EQ(game::GameManager::Instance->playerCarVFX, &vfx);
    // Must bring the health to 30 or below, or there would be no smoke to stop.
    game::PlayerCollision::Instance->Damage(80);
    ASSERT_TRUE(vfx.damageSmoke->isEmitting());
    game::GameManager::Instance->PlayerReward_Continue();
    // Asks about emission, so smoke already in the air has no say in the result.
    EXPECT_FALSE(vfx.damageSmoke->isEmitting());
}

}  // namespace scenarios_car_effects_test
