// The run as the driving scenes carry it: every end source live when the run manager starts (in
// every map and both modes), the fuel cans and checkpoint gates as their pools make them, the
// near-miss zone around the car, and the fuel pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/data/Tuning.h"
#include "content/scenes/FuelPickupCounter.h"
#include "content/scenes/RunEndRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/condition/FuelPickUpManager.h"
#include "game/condition/FuelPickUpPoolSpawner.h"
#include "game/condition/FuelPointerUI.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/hud/CrashMenuUI.h"
#include "game/scoring/CheckpointManager.h"
#include "game/scoring/CheckpointPoolSpawner.h"
#include "game/scoring/TimeAttackManager.h"
#include "game/traffic/TrafficCarPhysics.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "support/DriveRig.h"

namespace scenarios_run_content_test {

using engine::GameObject;
using testsupport::DriveRig;

const char* const kDrivingScenes[] = {"CityDayScene", "CityNightScene", "SubDayScene",
                                      "SubNightScene", "ForestScene",  "BeachScene"};

// A scene as loaded, woken by its first frame: the run manager has started, the car is held.
DriveRig::Options atStart(const char* scene = "ForestScene", const char* mode = "endless") {
    DriveRig::Options o;
    o.scene = scene;
    o.run.mode = mode;
    o.live = false;
    return o;
}

const content::RunEndRecorder* recorder() {
    auto all = GameObject::findObjectsOfType<content::RunEndRecorder>();
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> active(const std::vector<GameObject*>& pool) {
    std::vector<GameObject*> out;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(out), [](GameObject* g) { return g->activeInHierarchy(); });
    return out;
}

// Each end source raised the way its owner raises it, and what the run must make of it.
struct EndSource {
    const char* name;
    std::function<void()> raise;
    bool liveInEndless;
    const char* message;
    const char* reason;
};
const EndSource kEndSources[] = {
    {"wreck", [] { game::PlayerCollision::Instance->OnHealthZero.raise(game::PlayerCollision::Instance); }, true,
     "CRASHED !!!", "health"},
    {"empty tank", [] { game::PlayerCarFuelSystem::Instance->OnNoFuelLeft.raise(game::PlayerCarFuelSystem::Instance); },
     true, "NO FUEL !!!", "fuel"},
    {"clock", [] { game::TimeAttackManager::Instance->OnNoTimeLeft.raise(game::TimeAttackManager::Instance); }, false,
     "TIME IS UP !!!", "time"},
};

// An end source the manager did not subscribe to would end a run with no end screen: in every map
// and mode, each source that can fire is on when the manager starts and ends the run through it.
TEST(RunContentTest, EveryEndSourceIsLiveWhenTheRunStarts) {
    for (const char* scene : kDrivingScenes)
        for (const char* mode : {"endless", "time-attack"})
            for (const EndSource& source : kEndSources) {
                SCOPED_TRACE(std::string(scene) + ", " + mode + ", " + source.name);
                DriveRig rig(atStart(scene, mode));
                rig.frames(1);
                const bool timeAttack = std::string(mode) == "time-attack";
                ASSERT_NE(game::PlayerCollision::Instance, nullptr);
                ASSERT_NE(game::PlayerCarFuelSystem::Instance, nullptr);
                ASSERT_NE(game::TimeAttackManager::Instance, nullptr);
                EXPECT_TRUE(game::PlayerCollision::Instance->isActiveAndEnabled());
                EXPECT_TRUE(game::PlayerCarFuelSystem::Instance->isActiveAndEnabled());
                EXPECT_EQ(game::TimeAttackManager::Instance->isActiveAndEnabled(), timeAttack);

                source.raise();
                const game::GameManager& run = *game::GameManager::Instance;
                const bool live = source.liveInEndless || timeAttack;
                EXPECT_EQ(run.gameHasEnded, live);
                const std::string shown = game::CrashMenuUI::Instance->endGameMessage->text();
                EXPECT_EQ(shown, live ? source.message : "");
                ASSERT_NE(recorder(), nullptr);
                EXPECT_STREQ(recorder()->endReason() ? recorder()->endReason() : "", live ? source.reason : "");
            }
}

TEST(RunContentTest, TheCountdownAndTheEndMessageAreBigLabelsOnTheCanvases) {
    DriveRig rig(atStart());
    const game::GameManager& run = *game::GameManager::Instance;
    ASSERT_NE(run.countdownTextUI, nullptr);
    EXPECT_EQ(run.gameCountdownAmount, 3);
    ASSERT_NE(run.continueADSButton, nullptr);
    EXPECT_EQ(run.continueADSButton, game::CrashMenuUI::Instance->continueADSButton);
    EXPECT_GE(run.countdownTextUI->fontSize(), 100);
    EXPECT_TRUE(run.countdownTextUI->gameObject().activeInHierarchy()) << "visible as the scene loads";
    const engine::Text* message = game::CrashMenuUI::Instance->endGameMessage;
    ASSERT_NE(message, nullptr);
    EXPECT_GE(message->fontSize(), 60);
    EXPECT_TRUE(message->gameObject().activeInHierarchy());
    EXPECT_EQ(message->text(), "") << "nothing to say until the run ends";
    for (const engine::Text* label : {static_cast<const engine::Text*>(run.countdownTextUI), message})
        EXPECT_EQ(label->gameObject().layer(), engine::LayerMask::UI);
}

// The pools are made when they start; what they hold is parked and off until placed.
TEST(RunContentTest, CansAndGatesComeFromPoolsOfParkedCopiesAndOneOfEachIsPlaced) {
    const content::Tuning& tuning = content::Tuning::standard();
    for (const char* mode : {"endless", "time-attack"}) {
        SCOPED_TRACE(mode);
        DriveRig rig(atStart("ForestScene", mode));
        rig.frames(1);
        const auto& cans = game::FuelPickUpPoolSpawner::Instance->gameObjectPool;
        ASSERT_EQ(cans.size(), static_cast<size_t>(tuning.fuelCans.poolSize));
        ASSERT_EQ(active(cans).size(), 1u) << "the first can";
        const glm::vec3 first = active(cans).front()->transform().position();
        EXPECT_GE(first.z, tuning.fuelCans.distanceMin);
        EXPECT_LT(first.z, tuning.fuelCans.distanceMax);
        for (GameObject* can : cans) {
            SCOPED_TRACE(can->name());
            EXPECT_EQ(can->layer(), engine::LayerMask::IgnoreRaycast) << "wheel and traffic rays pass it";
            EXPECT_EQ(can->tag(), "Untagged");
            for (auto* box : can->getComponentsInChildren<engine::BoxCollider>(true)) EXPECT_TRUE(box->isTrigger());
            auto* manager = can->getComponent<game::FuelPickUpManager>();
            ASSERT_NE(manager, nullptr);
            EXPECT_GT(manager->getSinMagnitude(), 0.0f);
            EXPECT_GT(manager->getSinSpeed(), 0.0f);
            EXPECT_GT(manager->getYposOffset(), 0.5f) << "above the road";
            bool glows = false;
            for (auto* r : can->getComponentsInChildren<engine::MeshRenderer>(true))
                glows |= r->material && glm::length(r->material->emission) > 1.0f;
            EXPECT_TRUE(glows) << "reads at night";
        }

        const auto& gates = game::CheckpointPoolSpawner::Instance->gameObjectPool;
        if (std::string(mode) == "endless") {
            EXPECT_TRUE(gates.empty()) << "gates only in time attack";
            continue;
        }
        ASSERT_GE(gates.size(), 2u) << "the next gate is placed while the passed one is still there";
        ASSERT_EQ(active(gates).size(), 1u);
        EXPECT_EQ(active(gates).front()->transform().position(), glm::vec3(0.0f, 0.0f, 400.0f));
        for (GameObject* gate : gates) {
            SCOPED_TRACE(gate->name());
            EXPECT_NE(gate->getComponent<game::CheckpointManager>(), nullptr);
            EXPECT_EQ(gate->layer(), engine::LayerMask::IgnoreRaycast) << "traffic's forward rays pass it";
            const auto boxes = gate->getComponentsInChildren<engine::BoxCollider>(true);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes.front()->isTrigger()) << "not solid";
            EXPECT_GE(boxes.front()->size().x * 0.5f, 8.0f) << "spans the 16-wide road";
            EXPECT_GE(boxes.front()->size().y, 4.0f) << "as high as a lorry";
        }
    }
}

// The can's volume is big enough to drive through a little off its centre and no bigger than a
// lane or so; the car passes through it without riding up on it.
TEST(RunContentTest, DrivingThroughACanPicksItUpAndPassingBesideItDoesNot) {
    struct Case {
        const char* name;
        float offset;  // can's x from the car's line
        bool picked;
    };
    const Case cases[] = {{"dead ahead", 0.0f, true}, {"a little to the side", 2.2f, true}, {"a lane over", 3.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig rig(DriveRig::emptyRoad());
        auto* tank = game::PlayerCarFuelSystem::Instance;
        tank->fuel = 30.0f;
        GameObject* can = active(game::FuelPickUpPoolSpawner::Instance->gameObjectPool).at(0);
        can->transform().setPosition(glm::vec3(c.offset, 2.0f, rig.position().z + 60.0f));
        const float restY = rig.position().y;
        float highest = restY;
        rig.gas(1.0f);
        while (rig.position().z < can->transform().position().z + 5.0f && rig.time() < 20.0) {
            rig.frames(1);
            highest = std::max(highest, rig.position().y);
        }
        EXPECT_EQ(content::FuelPickupCounter::total(), c.picked ? 1u : 0u);
        EXPECT_EQ(tank->fuel > 60.0f, c.picked) << tank->fuel;
        EXPECT_LT(highest - restY, 0.05f) << "the can is nothing to stand on";
        EXPECT_NEAR(rig.position().x, 0.0f, 0.3f);
    }
}

// The zone reaches a little beyond the body: a car passed close counts, one a lane away does not.
TEST(RunContentTest, PassingATrafficCarCloseCountsANearMiss) {
    struct Case {
        const char* name;
        float gap;  // between the two bodies, across the road
        int nearMisses;
    };
    const Case cases[] = {{"close", 0.7f, 1}, {"a lane away", 2.6f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig rig;
        auto* pool = game::TrafficCarPoolSpawner::Instance;
        ASSERT_NE(pool, nullptr);
        pool->setEnabled(false);  // only the car placed here
        GameObject* zone = rig.car().findChild("NearMissZone");
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->tag(), "Untagged");
        EXPECT_EQ(zone->layer(), engine::LayerMask::IgnoreRaycast);

        GameObject* other = pool->gameObjectPool.at(0);
        const float half = other->getComponent<engine::BoxCollider>()->size().x * 0.5f;
        const float carHalf = rig.car().getComponent<engine::BoxCollider>()->size().x * 0.5f;
        other->setActive(false);
        other->transform().setPosition(glm::vec3(carHalf + c.gap + half, 0.6f, rig.position().z + 40.0f));
        other->setActive(true);
        rig.gas(1.0f);
        while (rig.position().z < other->transform().position().z + 15.0f && rig.time() < 20.0) {
            other->getComponent<game::TrafficCarPhysics>()->idleSpeed = 0.0f;  // standing
            rig.frames(1);
        }
        EXPECT_EQ(game::PlayerCollision::Instance->nearMissCounter(), c.nearMisses);
        EXPECT_EQ(game::PlayerCollision::Instance->healthAmount, 100) << "passed, not touched";
    }
}

// Once it has found the cans, the pointer floats its distance from the car toward the can ahead,
// shown while the can is farther than that.
TEST(RunContentTest, TheFuelPointerFloatsBesideTheCarPointingAtTheCan) {
    DriveRig rig(DriveRig::emptyRoad());
    rig.frames(10);
    auto pointers = GameObject::findObjectsOfType<game::FuelPointerUI>();
    ASSERT_EQ(pointers.size(), 1u);
    const game::FuelPointerUI& pointer = *pointers.front();
    EXPECT_EQ(pointer.getPositionOffset(), content::Tuning::standard().fuelPointer.positionOffset);
    EXPECT_FLOAT_EQ(pointer.getDistance(), 10.0f);
    const auto renderers = pointer.gameObject().getComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_TRUE(renderers.front()->enabled());
    const GameObject* can = active(game::FuelPickUpPoolSpawner::Instance->gameObjectPool).at(0);
    const glm::vec3 anchor = rig.position() + pointer.getPositionOffset();
    const glm::vec3 at = pointer.transform().position();
    EXPECT_NEAR(glm::distance(at, anchor), 10.0f, 0.05f);
    EXPECT_GT(glm::dot(glm::normalize(at - anchor), glm::normalize(can->transform().position() - anchor)), 0.99f);
    EXPECT_GT(glm::dot(pointer.transform().forward(), glm::normalize(can->transform().position() - at)), 0.95f);
}

}  // namespace scenarios_run_content_test
