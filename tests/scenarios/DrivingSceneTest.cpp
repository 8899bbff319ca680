// What the driving scenes hold for the game: the scene list, the player's car and its named
// parts, the road and scenery templates, the in-run widgets and touch controls, the camera and
// the sun; and that the run options reach the save data before a scene is built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "app/Options.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SenderEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Lightmaps.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraCustomController.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "game/vehicle/PlayerCarResetButton.h"
#include "game/world/EnvironmentPoolSpawner.h"
#include "game/world/PrefabLightmapData.h"
#include "game/world/RoadDestroy.h"
#include "game/world/RoadSpawner.h"
#include "support/DriveRig.h"
#include "support/TempDataDir.h"

namespace scenarios_driving_scene_test {

using engine::GameObject;
using testsupport::DriveRig;

// Shorthand for the global lookup by name. It hands back a pointer that is null when nothing
// matches, so tests check it before use where absence is a likely failure.
GameObject* find(const char* name) { return GameObject::find(name); }

// Only registers the scenes and loads none. The order matters as much as the names: a later test
// loads index 0 to get the main menu, which creates the save manager.
TEST(DrivingSceneTest, SevenScenesByBuildIndexAndName) {
    engine::Engine e;
    content::SceneRegistry::registerAll(e.scenes());
    const char* names[] = {"MainMenuScene", "CityDayScene", "CityNightScene", "SubDayScene",
                           "SubNightScene", "ForestScene",  "BeachScene"};
    // An assert, not an expect, because the loop below asks for the names at indices 0 to 6.
    ASSERT_EQ(e.scenes().sceneCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(e.scenes().sceneName(i), names[i]);
    EXPECT_STREQ(content::SceneRegistry::defaultDrivingScene(), "ForestScene");
}

TEST(DrivingSceneTest, EveryMapHasCarRoadSceneryCameraAndInterface) {
    for (const char* scene : {"CityDayScene", "CityNightScene", "SubDayScene", "SubNightScene", "ForestScene",
                              "BeachScene"}) {
        SCOPED_TRACE(scene);
        DriveRig::Options o;
        o.scene = scene;
        DriveRig rig(o);
        // The lookups run after two frames instead of straight after loading, so an object that
        // start-up removed would be noticed.
        rig.frames(2);
        EXPECT_EQ(engine::SceneManager::activeScene().name(), scene);
        ASSERT_NE(GameObject::findWithTag("Player"), nullptr);
        EXPECT_NE(find("RoadSpawner"), nullptr);
        EXPECT_NE(find("EnvironmentPoolSpawner"), nullptr);
        EXPECT_NE(find("Main Camera"), nullptr);
        EXPECT_NE(find("TouchControlsUI"), nullptr);
        EXPECT_NE(game::GameLevelSettings::Instance, nullptr);
        EXPECT_NE(game::SaveManager::Instance, nullptr) << "made by the main menu, kept across the load";
    }
}

TEST(DrivingSceneTest, PlayerCarHasItsBodyWheelPointsAndEffectPlaces) {
    DriveRig rig;
    GameObject& car = rig.car();
    EXPECT_EQ(car.tag(), "Player");
    auto* rb = car.getComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_GT(rb->mass(), 100.0f);
    int solids = 0;
    // Adds the bool as 0 or 1, so trigger boxes leave the count alone. An extra solid box anywhere
    // under the car fails the check just as a missing one does.
    for (const auto* box : car.getComponentsInChildren<engine::BoxCollider>()) solids += !box->isTrigger();
    EXPECT_EQ(solids, 2) << "body and cabin";
    auto* physics = car.getComponent<game::PlayerCarPhysics>();
    ASSERT_NE(physics, nullptr);
    EXPECT_GT(physics->accelSpeed, 0.0f);
    // The brake value is stored with its sign: it pushes against the drive, so a positive number
    // here would be wrong.
    EXPECT_LT(physics->brakeSpeed, 0.0f);
    // Springs that carry the car: four of them hold its weight within their reach.
    const float reach = physics->springRestLength + physics->wheelsRadius;
    // Weight over four springs, divided by the spring force per unit, gives how far each is
    // pressed in at rest. For example, a mass of 1000 and a force of 10000 give 2452.5 / 10000,
    // about 0.25, so the reach must be more than about 0.49.
    EXPECT_LT(rb->mass() * 9.81f / 4.0f / physics->springForce, reach * 0.5f);

    // The names carry the place: first letter for the side, second for the axle. LF must have x
    // below 0 and z above 0; RR must have neither. Comparing two bools checks both directions, so
    // a right wheel at negative x fails too.
    for (const char* wheel : {"LR", "LF", "RF", "RR"}) {
        GameObject* w = car.findChild(wheel);
        ASSERT_NE(w, nullptr) << wheel;
        EXPECT_EQ(w->transform().localPosition().x < 0.0f, wheel[0] == 'L') << wheel;
        EXPECT_EQ(w->transform().localPosition().z > 0.0f, wheel[1] == 'F') << wheel;
    }
    // The list of wheel points is read after a frame has run, because the car collects them
    // itself.
    rig.frames(1);
    EXPECT_EQ(physics->allWheelsTransform.size(), 4u) << "the car found its wheel points";

    GameObject* vfx = car.findChild("VFX");
    ASSERT_NE(vfx, nullptr);
    GameObject* lights = vfx->findChild("Lights");
    ASSERT_NE(lights, nullptr);
    EXPECT_NE(lights->findChild("HeadLights"), nullptr);
    EXPECT_NE(lights->findChild("TailLights"), nullptr);
    for (const char* fx : {"Explosion", "ScratchDebris", "DamageSmoke"}) EXPECT_NE(vfx->findChild(fx), nullptr) << fx;
    int tires = 0, tails = 0;
    // rfind with position 0 tests whether the name starts with the prefix. TailLights would match
    // "Tail" as well, but it hangs under Lights and not directly under VFX, so it does not upset
    // the count of two.
    for (const auto& c : vfx->children()) {
        tires += c->name().rfind("Tire", 0) == 0;
        tails += c->name().rfind("Tail", 0) == 0;
    }
    EXPECT_EQ(tires, 2);
    EXPECT_EQ(tails, 2);
    EXPECT_GT(lights->findChild("HeadLights")->transform().localPosition().z, 0.0f) << "head lights at the front";
    EXPECT_LT(lights->findChild("TailLights")->transform().localPosition().z, 0.0f) << "tail lights at the back";
}

TEST(DrivingSceneTest, RoadPiecesAreFourLanesOnGroundWithSpawnPointAndRoadDestroy) {
    DriveRig rig;
    rig.frames(1);
    auto* spawner = find("RoadSpawner")->getComponent<game::RoadSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_GE(spawner->piecesKept(), 2u);
    int pieces = 0;
    for (const auto& root : engine::SceneManager::activeScene().roots()) {
        // A road piece is known by the RoadDestroy on its root object; other roots in the scene
        // are passed over.
        auto* destroy = root->getComponent<game::RoadDestroy>();
        if (!destroy) continue;
        ++pieces;
        SCOPED_TRACE(root->name());
        GameObject* spawn = root->findChild("SpawnPoint");
        ASSERT_NE(spawn, nullptr);
        // The spawn point's local z also serves as the length of the piece: the barrier check
        // further down compares against it.
        EXPECT_GT(spawn->transform().localPosition().z, 0.0f);
        EXPECT_FLOAT_EQ(spawn->transform().localPosition().x, 0.0f);
        EXPECT_GT(destroy->distance, spawner->distancePlayerSpawnPoint) << "a fresh piece must not switch off at once";
        int ground = 0, barriers = 0, ends = 0;
        // Sorts each box into one of three kinds: ground by its layer, the end wall by its name,
        // and whatever is left as a barrier. A stray collider added to a piece therefore lands in
        // the barrier checks and breaks the count of two.
        for (auto* c : root->getComponentsInChildren<engine::BoxCollider>()) {
            EXPECT_FALSE(c->isTrigger());
            if (c->gameObject().layer() == engine::LayerMask::Ground) {
                ++ground;
                // Half the width is the distance from the centre line to the edge. A box 16 wide
                // gives exactly 8, two units beyond the outermost lane position.
                EXPECT_GE(c->size().x * 0.5f, 8.0f) << "traffic lanes run from x = -6 to 6";
                continue;
            }
            if (c->gameObject().name() == "RoadEnd") {
                // Across the whole ground, just behind the piece's start.
                ++ends;
                EXPECT_EQ(c->gameObject().layer(), engine::LayerMask::Default);
                EXPECT_GE(c->size().x * 0.5f, 80.0f);
                // Centre plus half the depth is the face towards the road. With a centre at z -0.5
                // and a depth of 1 it lies at 0, the furthest forward it may be without standing
                // on the piece.
                EXPECT_LE(c->center().z + c->size().z * 0.5f, 0.0f);
                EXPECT_GE(c->center().y + c->size().y * 0.5f, 1.0f) << "higher than a car's body";
                continue;
            }
            // The barriers: nobody's ground, nothing traffic stops for, not traffic.
            ++barriers;
            EXPECT_EQ(c->gameObject().layer(), engine::LayerMask::Default) << c->gameObject().name();
            EXPECT_FALSE(c->gameObject().compareTag("TrafficCar"));
            // Position plus the collider's own centre is its world centre only while the piece is
            // neither turned nor scaled. A piece that was would need its full transform applied
            // here.
            const glm::vec3 centre = c->gameObject().transform().position() + c->center();
            // Taking the absolute x lets one check serve both sides. The result is the face
            // towards the road: a barrier 1 wide centred at x -9.5 gives 9.5 - 0.5 = 9.0, inside
            // the allowed 8.8 to 9.5.
            EXPECT_GE(std::abs(centre.x) - c->size().x * 0.5f, 8.8f) << "clear of the asphalt and shoulder";
            EXPECT_LE(std::abs(centre.x) - c->size().x * 0.5f, 9.5f);
            EXPECT_GE(centre.y + c->size().y * 0.5f, 1.0f) << "higher than a car's body";
            EXPECT_NEAR(c->size().z, spawn->transform().localPosition().z, 1e-3f) << "the whole length of the piece";
        }
        EXPECT_EQ(ground, 1);
        EXPECT_EQ(barriers, 2);
        EXPECT_EQ(ends, root->name() == "RoadStart" ? 1 : 0) << "only the first piece closes the road behind";
    }
    EXPECT_GE(pieces, 2);
    // The car's wheels find the road at every lane position.
    for (float x : {-6.0f, -2.0f, 0.0f, 2.0f, 6.0f}) {
        // The ray starts 1 above zero and runs 2 down, so it covers heights from 1 to -1. The mask
        // leaves only the Ground layer, so a barrier or a car cannot answer in place of the road.
        EXPECT_TRUE(engine::Physics::Raycast(glm::vec3(x, 1.0f, 20.0f), glm::vec3(0, -1, 0), 2.0f,
                                             engine::LayerMask::getMask("Ground")))
            << x;
    }
}

TEST(DrivingSceneTest, SceneryHasDayAndNightSetsWithSpawnPointsAndSomeBakedLight) {
    for (const char* daytime : {"day", "night"}) {
        SCOPED_TRACE(daytime);
        DriveRig::Options o;
        o.run.daytime = daytime;
        DriveRig rig(o);
        rig.frames(30);
        auto* env = find("EnvironmentPoolSpawner")->getComponent<game::EnvironmentPoolSpawner>();
        ASSERT_NE(env, nullptr);
        EXPECT_GE(env->environmentDayPrefab.size(), static_cast<size_t>(env->gameObjectPoolSize));
        EXPECT_GE(env->environmentNightPrefab.size(), static_cast<size_t>(env->gameObjectPoolSize));
        // An assert on the exact size, since the counts below are measured against the pool size.
        ASSERT_EQ(env->gameObjectPool.size(), static_cast<size_t>(env->gameObjectPoolSize));
        int baked = 0;
        // Gives forestDay or forestNight. A copy's name only has to start with this, so whatever
        // follows the prefix is free.
        const std::string expected = std::string("forest") + (std::string(daytime) == "day" ? "Day" : "Night");
        for (GameObject* piece : env->gameObjectPool) {
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->name().rfind(expected, 0), 0u) << piece->name();
            EXPECT_NE(piece->findChild("SpawnPoint"), nullptr);
            baked += piece->getComponent<game::PrefabLightmapData>() != nullptr;
        }
        EXPECT_GT(baked, 0);
        // Some pieces have baked light and some have none, so both kinds are exercised in one
        // pool.
        EXPECT_LT(baked, env->gameObjectPoolSize);
        // The light map count is shared by the whole program, so it must also be back to zero
        // between the two passes: maps left over from the day rig would make the night count too
        // high.
        EXPECT_EQ(engine::Lightmaps::count(), static_cast<size_t>(baked)) << "each baked copy added its light map";
    }
}

TEST(DrivingSceneTest, InterfaceHasTheDisplayWidgetsTouchControlsAndResetButton) {
    DriveRig::Options o;
    o.live = false;  // as loaded, before the display starts and hides what the run does not use
    DriveRig rig(o);
    // The display looks these up among active objects, then their direct children.
    const std::pair<const char*, const char*> widgets[] = {
        {"ScoreUI", "Score"},       {"SpeedUI", "Speed"},        {"DistanceUI", "Distance"},
        {"HighSpeedUI", "HighSpeed"}, {"OncomingUI", "Oncoming"}, {"CarHealthBar", "FillBar"},
        {"FuelBarUI", "FillBar"},   {"TimeAttackTimeUI", "Time"}, {"NearMissUI", nullptr},
        {"InGameResultUI", nullptr}, {"CheckpointPassUI", nullptr}, {"TouchControlsUI", nullptr},
    };
    for (const auto& [name, child] : widgets) {
        GameObject* g = find(name);
        ASSERT_NE(g, nullptr) << name << " (active at load)";
        // Widgets listed with a null child only have to exist and be active.
        if (!child) continue;
        GameObject* c = g->findChild(child);
        ASSERT_NE(c, nullptr) << name << "/" << child;
        // The child's name decides what is expected of it: a FillBar needs an image in filled
        // mode, the others a text. The std::string makes this compare characters instead of
        // pointers.
        if (std::string(child) == "FillBar") {
            auto* img = c->getComponent<engine::Image>();
            ASSERT_NE(img, nullptr) << name;
            EXPECT_TRUE(img->filled()) << name;
        } else {
            EXPECT_NE(c->getComponent<engine::Text>(), nullptr) << name;
        }
    }
    EXPECT_NE(find("CheckpointPassUI")->getComponentInChildren<engine::Text>(), nullptr);
    for (const char* pad : {"TurnLeft", "TurnRight", "Gas", "Brake"}) {
        GameObject* g = find(pad);
        ASSERT_NE(g, nullptr) << pad;
        auto* img = g->getComponent<engine::Image>();
        ASSERT_NE(img, nullptr) << pad;
        // Out of the way until a finger touches the screen (TouchControlsVisibility).
        EXPECT_FALSE(img->raycastTarget()) << pad;
        EXPECT_EQ(img->color().a, 0.0f) << pad;
        EXPECT_EQ(g->parent(), find("TouchControlsUI")) << pad;
    }
    // Instance is tested before gameObject() is called on it, so a missing button shows up as a
    // failed assert and not as a crash.
    GameObject* reset = game::PlayerCarResetButton::Instance ? &game::PlayerCarResetButton::Instance->gameObject() : nullptr;
    ASSERT_NE(reset, nullptr);
    EXPECT_NE(reset->getComponent<engine::Button>(), nullptr);
}

// A finger on the on-screen pedal and steering pad drives the car through the real UI path.
TEST(DrivingSceneTest, TouchPadsDriveAndSteerTheCar) {
    DriveRig rig;
    rig.seconds(1.0);
    auto& input = engine::InputSystem::current();
    // Works out the pad's place on the screen at each call, so the test follows the layout and
    // holds no fixed coordinates.
    auto centre = [](const char* name) {
        return engine::RectTransform::screenRectOf(*GameObject::find(name)).center();
    };
    input.pointerDown(0, centre("Gas"));
    rig.seconds(2.0);
    EXPECT_GT(rig.displaySpeed(), 100.0f);
    // Pointer 1 is a second finger: pointer 0 still rests on the gas, so both pads must work at
    // the same time.
    input.pointerDown(1, centre("TurnRight"));
    rig.seconds(0.5);
    EXPECT_GT(rig.position().x, 1.0f) << "steered right";
    input.pointerUp(1, centre("TurnRight"));
    input.pointerUp(0, centre("Gas"));
    // The lifted fingers reach the car's inputs when the next frame runs, so one is needed before
    // reading them.
    rig.frames(1);
    auto* physics = rig.car().getComponent<game::PlayerCarPhysics>();
    EXPECT_EQ(physics->moveInput, 0.0f);
    EXPECT_EQ(physics->turnInput, 0.0f);
}

TEST(DrivingSceneTest, ResetButtonPutsTheCarBackOnTheCentreLine) {
    DriveRig rig;
    rig.gas(1.0f);
    rig.steer(1.0f);
    rig.seconds(2.0);
    rig.steer(0.0f);
    rig.gas(0.0f);
    // The car must really be away from the centre line first; otherwise the check after the reset
    // would pass without the button doing anything.
    ASSERT_GT(rig.position().x, 3.0f);
    ASSERT_TRUE(engine::EventSystem::current().click("ResetButton"));
    rig.seconds(1.0);
    EXPECT_NEAR(rig.position().x, 0.0f, 0.05f);
    EXPECT_GT(rig.up().y, 0.99f);
}

// The car's own ground check decides whether it may drive: with the real car's colliders and
// the real road, a car on its roof or in the air gets neither drive nor input events, however
// hard the gas is held, until the reset button stands it back on the road.
TEST(DrivingSceneTest, CarOffItsWheelsNeitherDrivesNorReportsUntilTheResetStandsItUp) {
    struct Case {
        const char* name;
        glm::vec3 offset;  // from where the car stands at rest
        glm::quat rotation;
    };
    const std::vector<Case> cases = {
        {"on its roof beside the road", {4.0f, 0.5f, 0.0f}, engine::euler(0.0f, 30.0f, 180.0f)},
        {"in the air", {0.0f, 8.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig rig(DriveRig::emptyRoad());
        rig.seconds(0.5);
        auto* physics = rig.car().getComponent<game::PlayerCarPhysics>();
        int events = 0;
        // One counter for all four events. They come in pairs, accelerating or not and turning or
        // not, so a car on its wheels raises some even with no input, and silence means that
        // reporting has stopped.
        auto count = [&](engine::Component*, const engine::EventArgs&) { ++events; };
        for (engine::SenderEvent* e : {&physics->OnIsAccelerating, &physics->OnIsNotAccelerating,
                                       &physics->OnIsTurning, &physics->OnIsNotTurning})
            e->subscribe(physics, count);
        rig.frames(3);
        // Proves the counter is connected. Without this, the zero expected later would say
        // nothing.
        ASSERT_GT(events, 0) << "standing on its wheels it reports every step";

        const glm::vec3 rest = rig.position();
        rig.car().transform().setPosition(rest + c.offset);
        rig.car().transform().setRotation(c.rotation);
        // Both velocities are cleared so that motion left from before the move cannot be taken for
        // drive.
        rig.body().setVelocity(glm::vec3(0.0f));
        rig.body().setAngularVelocity(glm::vec3(0.0f));
        rig.gas(1.0f);
        rig.steer(1.0f);
        // Cleared after the move, because the frames on the wheels have already counted up.
        events = 0;
        // Six frames are about 0.1 s, in which a free fall covers only some 0.05 units. The car
        // dropped from 8 up is therefore still in the air when it is checked.
        rig.frames(6);
        EXPECT_EQ(events, 0);
        EXPECT_NEAR(rig.body().velocity().z, 0.0f, 0.05f) << "no drive";
        // The controls are let go before the reset, or the car would drive off and miss the check
        // on z.
        rig.gas(0.0f);
        rig.steer(0.0f);

        ASSERT_TRUE(engine::EventSystem::current().click("ResetButton"));
        rig.seconds(1.0);
        EXPECT_NEAR(rig.position().x, 0.0f, 0.05f);
        EXPECT_NEAR(rig.position().z, rest.z, 0.5f);
        EXPECT_GT(rig.up().y, 0.99f);
        // Upright alone is not enough: the roof case is also turned by 30 degrees, which leaves
        // forward z at about 0.87, so the reset has to straighten the heading as well.
        EXPECT_GT(rig.forward().z, 0.99f);
        rig.gas(1.0f);
        rig.seconds(1.0);
        EXPECT_GT(rig.body().velocity().z, 2.0f) << "drives again";
    }
}

TEST(DrivingSceneTest, RunOptionsReachTheSaveDataForThisRunOnly) {
    DriveRig::Options o;
    o.run.daytime = "night";
    o.run.mode = "time-attack";
    o.run.road = "two-way";
    o.run.car = 3;
    DriveRig rig(o);
    auto* settings = game::GameLevelSettings::Instance;
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isNight);
    EXPECT_FALSE(settings->isDay);
    EXPECT_TRUE(settings->isTimeAttack);
    EXPECT_TRUE(settings->isTwoWay);
    // The chosen car sits in the save manager's memory, while the next check makes sure no save
    // file was written for it.
    EXPECT_EQ(game::SaveManager::Instance->currentCarIndex, 3);
    EXPECT_FALSE(std::filesystem::exists(game::SaveManager::savePath())) << "nothing saved";
    // Night: the scene's sun takes the run configuration's moonlight.
    ASSERT_NE(settings->sceneLight, nullptr);
    EXPECT_EQ(settings->sceneLight->type, engine::Light::Type::Directional);
    EXPECT_NEAR(settings->sceneLight->color.b, 0.73f, 1e-6f);
}

// A save file from elsewhere may hold a stored choice the game does not know (a mode 5, a road
// condition -1, a time of day 2). Each such choice leaves the scene's own flags in place, so the
// scene must give one of each pair: without them the road had no scenery and no traffic at all.
TEST(DrivingSceneTest, AStoredChoiceTheGameDoesNotKnowLeavesAPlayableScene) {
    // Holds a pointer to the member to spoil, so that one loop can put a bad value into a
    // different field each time.
    struct Case {
        const char* name;
        int game::SaveManager::*field;
        int value;
    };
    const Case cases[] = {
        {"game mode 5", &game::SaveManager::currentGameModeIndex, 5},
        {"road condition -1", &game::SaveManager::currentConditionIndex, -1},
        {"time of day 2", &game::SaveManager::currentDayTimeIndex, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the engine, so it is destroyed after it and the data folder outlasts
        // everything that may use it.
        testsupport::TempDataDir dir;
        engine::Application::setHeadless(true);
        engine::Engine e;
        app::CommonOptions common;
        common.dataDir = dir.path().string();
        common.network = "none";
        app::GameBoot::prepare(e, common);
        // Loading the main menu creates the save manager, which is why this comes before the bad
        // value is set.
        e.scenes().loadNow(0);
        ASSERT_NE(game::SaveManager::Instance, nullptr);
        // The value has to go in between the two loads: earlier there is no save manager to hold
        // it, and later the driving scene has already read its choices.
        game::SaveManager::Instance->*c.field = c.value;
        e.scenes().loadNow("ForestScene");

        const game::GameLevelSettings* settings = game::GameLevelSettings::Instance;
        ASSERT_NE(settings, nullptr);
        // Two bools that differ mean exactly one is set, so this fails when both are on as well as
        // when neither is.
        EXPECT_NE(settings->isEndless, settings->isTimeAttack) << "one mode";
        EXPECT_NE(settings->isOneWay, settings->isTwoWay) << "one road condition";
        EXPECT_NE(settings->isDay, settings->isNight) << "one time of day";
        auto* scenery = find("EnvironmentPoolSpawner")->getComponent<game::EnvironmentPoolSpawner>();
        EXPECT_FALSE(scenery->gameObjectPool.empty()) << "roadside scenery";

        // The instance is held under its base type. The cast gives null both when there is no pool
        // and when it is of another kind, and the assert catches either.
        auto* traffic = dynamic_cast<game::TrafficCarPoolSpawner*>(game::ObjectPoolingMaster::Instance);
        ASSERT_NE(traffic, nullptr);
        engine::InputSystem::current().setAxisOverride("Vertical", 1.0f);
        // Ten simulated seconds with the gas held, enough for the first traffic cars to be sent
        // out.
        for (int i = 0; i < 10 * 60; ++i) e.frame(DriveRig::kFrame);
        EXPECT_GT(traffic->spawned(), 0u) << "traffic on the road";
    }
}

TEST(DrivingSceneTest, CameraFollowsBehindAndAboveTheCarOverTheCentreLine) {
    DriveRig::Options o;
    o.run.autopilot = true;
    DriveRig rig(o);
    rig.seconds(12.0);
    GameObject* cam = find("Main Camera");
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->getComponent<game::CameraCustom>(), nullptr);
    const glm::vec3 c = cam->transform().position(), p = rig.position();
    EXPECT_NEAR(c.x, 0.0f, 0.2f);
    EXPECT_GT(c.y, p.y + 1.5f);
    // Together with the next check this keeps the camera 4 to 20 units behind: with the car at z
    // 500 it must be between 480 and 496.
    EXPECT_LT(c.z, p.z - 4.0f);
    EXPECT_GT(c.z, p.z - 20.0f);
    // The car is in the picture, in its lower half, also in an outer lane.
    const glm::vec3 v = cam->getComponentInChildren<engine::Camera>()->worldToViewportPoint(p);
    // A positive z means in front of the camera. It is checked as well as x and y, because a point
    // behind the camera can also project to values inside the picture.
    EXPECT_GT(v.z, 0.0f);
    EXPECT_GT(v.x, 0.15f);
    EXPECT_LT(v.x, 0.85f);
    EXPECT_GT(v.y, 0.15f);
    EXPECT_LT(v.y, 0.5f);
}

}  // namespace scenarios_driving_scene_test
