/*
 * Assembles a driving scene from optional parts, then lets a test drive it by hand. The
 * constructor creates objects, links them through plain pointers and wakes them together at the
 * end, so the build order matters wherever one part is handed to another. After that a test
 * advances time with frames(), or calls contact(), passGate() and setSpeed() to trigger one event
 * without simulating it. Results are read from the stored component pointers or from widgets
 * looked up by path.
 */
#include "support/RunScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameExecutionOrder.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/online/AdsManager.h"
#include "game/hud/CrashMenuUI.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/scoring/CheckpointManager.h"
#include "game/scoring/CheckpointPoolSpawner.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/traffic/TrafficCarsDestroy.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "game/vehicle/PlayerCarResetButton.h"

namespace testsupport {

namespace {
// The child joins its parent's scene, so the parent must already belong to one.
engine::GameObject& child(engine::GameObject& parent, const char* name) {
    return parent.scene()->createObject(name, &parent);
}

engine::Text& label(engine::GameObject& parent, const char* name) {
    return child(parent, name).addComponent<engine::Text>();
}

// A readout: a panel with its value label as a direct child.
void readout(engine::GameObject& hud, const char* panel, const char* value) { label(child(hud, panel), value); }

// The bar starts full: a fill amount of 1 on an image switched to filled mode.
void bar(engine::GameObject& hud, const char* panel) {
    auto& fill = child(child(hud, panel), "FillBar").addComponent<engine::Image>();
    fill.setFilled(true);
    fill.setFillAmount(1.0f);
}

}  // namespace

// Object names and nesting are the lookup keys here: the score's label is reached as
// "ScoreUI/Score", so renaming either level breaks the search.
engine::GameObject& RunScene::buildWidgets(engine::Scene& s) {
    engine::GameObject& hud = s.createObject("InGameResultUI");
    readout(hud, "ScoreUI", "Score");
    readout(hud, "SpeedUI", "Speed");
    readout(hud, "DistanceUI", "Distance");
    readout(hud, "HighSpeedUI", "HighSpeed");
    readout(hud, "OncomingUI", "Oncoming");
    readout(hud, "TimeAttackTimeUI", "Time");
    bar(hud, "CarHealthBar");
    bar(hud, "FuelBarUI");
    child(hud, "NearMissUI");
    label(child(hud, "CheckpointPassUI"), "CheckpointTime").setText("TIME: 20S");
    return hud;
}

engine::GameObject& RunScene::buildTouchControls(engine::Scene& s) {
    engine::GameObject& touch = s.createObject("TouchControlsUI");
    for (const char* n : {"TurnLeft", "TurnRight", "Gas", "Brake"}) child(touch, n);
    return touch;
}

engine::GameObject& RunScene::buildTrafficCar(engine::Scene& s, const glm::vec3& at) {
    engine::GameObject& car = s.createObject("TrafficCar");
    car.setTag("TrafficCar");
    car.transform().setPosition(at);
    auto& rb = car.addComponent<engine::Rigidbody>();
    rb.setMass(100.0f);
    // Kinematic, so gravity and collisions do not move the car from where it was placed.
    rb.setIsKinematic(true);
    car.addComponent<engine::BoxCollider>().setSize({1.6f, 0.5f, 3.6f});
    car.addComponent<game::TrafficCarsDestroy>();
    return car;
}

namespace {
// A gate as its template builds it: a trigger across the road and the gate's component.
engine::Template gateTemplate(int i) {
    // The index keeps the names apart: Gate0, Gate1 and so on.
    return engine::Template("Gate" + std::to_string(i), [](engine::GameObject& gate) {
        auto& box = gate.addComponent<engine::BoxCollider>();
        // A trigger reports the car passing through instead of stopping it.
        box.setIsTrigger(true);
        box.setSize({20.0f, 6.0f, 2.0f});
        gate.addComponent<game::CheckpointManager>();
    });
}
}  // namespace

RunScene::RunScene(const Options& o) {
    game::GameExecutionOrder::install();
    // Objects made from here to endConstruction() do not wake yet. That is why fields such as
    // accelSpeed can still be set after addComponent.
    engine.beginConstruction();
    engine::Scene& s = engine::SceneManager::activeScene();

    // Built whatever the options say, because the reset button is placed under this group further
    // down.
    touch = &buildTouchControls(s);
    if (o.widgets) hud = &buildWidgets(s);

    car = &s.createObject("PlayerCar");
    car->setTag("Player");
    car->transform().setPosition(o.carAt);
    body = &car->addComponent<engine::Rigidbody>();
    body->setMass(100.0f);
    body->setUseGravity(false);
    car->addComponent<engine::BoxCollider>().setSize({1.6f, 0.5f, 3.6f});
    for (const char* n : {"LR", "LF", "RF", "RR"}) child(*car, n);
    physics = &car->addComponent<game::PlayerCarPhysics>();
    physics->accelSpeed = o.accelSpeed;
    physics->brakeSpeed = o.brakeSpeed;
    physics->idleSpeed = o.idleSpeed;
    // A part that is left out keeps its null pointer, so code using these members has to check
    // them first.
    if (o.collision) collision = &car->addComponent<game::PlayerCollision>();
    if (o.fuel) fuel = &car->addComponent<game::PlayerCarFuelSystem>();

    if (o.clock) clock = &s.createObject("TimeAttackManager").addComponent<game::TimeAttackManager>();
    if (o.settings) {
        settings = &s.createObject("GameLevelSettings").addComponent<game::GameLevelSettings>();
        // Each pair of flags is set to opposites, so exactly one of each holds. With the default
        // options the run is endless and one-way.
        settings->isTimeAttack = o.timeAttack;
        settings->isEndless = !o.timeAttack;
        settings->isTwoWay = o.twoWay;
        settings->isOneWay = !o.twoWay;
    }
    // Comes before the display and the manager, which are handed crashMenu and continueButton.
    // Without the menu both receive null.
    if (o.crashMenu) {
        engine::GameObject& menu = s.createObject("CrashMenu");
        crashMenu = &menu.addComponent<game::CrashMenuUI>();
        endMessage = &label(menu, "EndGameMessage");
        crashMenu->endGameMessage = endMessage;
        engine::GameObject& buttons = child(menu, "Buttons");
        child(buttons, "MainMenuButton").addComponent<engine::Button>();
        child(buttons, "RestartButton").addComponent<engine::Button>();
        continueButton = &child(menu, "ContinueButton").addComponent<engine::Button>();
        crashMenu->continueADSButton = continueButton;
    }
    if (o.display) {
        display = &s.createObject("InGamePlayerStatusUI").addComponent<game::InGamePlayerStatusUI>();
        display->crashMenuUI = crashMenu;
        display->uiLerpSpeed = o.uiLerpSpeed;
    }
    if (o.score) score = &s.createObject("RoadBonusScoreCalc").addComponent<game::RoadBonusScoreCalc>();
    if (o.reset) reset = &child(*touch, "ResetButton").addComponent<game::PlayerCarResetButton>();
    if (o.ads) {
        ads = &s.createObject("AdsManager").addComponent<game::AdsManager>();
        ads->androidGameID = "test-game";
        ads->androidADUnitID = "test-rewarded";
    }
    if (o.manager) {
        engine::GameObject& obj = s.createObject("GameManager");
        manager = &obj.addComponent<game::GameManager>();
        manager->gameCountdownAmount = o.countdown;
        countdownLabel = &label(obj, "Countdown");
        manager->countdownTextUI = countdownLabel;
        manager->continueADSButton = continueButton;
        // Disabled before the scene wakes, so the manager exists with its fields set but its start
        // step does not run.
        if (!o.managerStarts) manager->setEnabled(false);
    }
    if (!o.trafficCars.empty()) {
        auto& pool = s.createObject("TrafficCarPoolSpawner").addComponent<game::TrafficCarPoolSpawner>();
        // The pool contributes no cars of its own, leaving just those listed in trafficCars.
        pool.gameObjectPoolSize = 0;
        pool.spawnPosZAxis = 300;  // cars within 320 of the player stay on the road
        for (const glm::vec3& at : o.trafficCars) traffic.push_back(&buildTrafficCar(s, at));
    }
    if (o.gates) {
        gatePool = &s.createObject("CheckpointPoolSpawner").addComponent<game::CheckpointPoolSpawner>();
        // The upper bound is excluded, so the defaults 300 and 301 leave 300 as the only whole
        // distance and gate positions are predictable.
        gatePool->spawnPosZAxisMin = o.gateDistanceMin;
        gatePool->spawnPosZAxisMax = o.gateDistanceMax;
        // Adds one template per pool slot, so the list is as long as the pool size.
        for (int i = 0; i < gatePool->gameObjectPoolSize; ++i) gatePool->gameObjectPrefab.push_back(gateTemplate(i));
    }
    // extra runs before configure, so configure finds every object in place and can override any
    // field set above. Both must run before endConstruction() wakes the scene.
    if (o.extra) o.extra(s);
    if (o.configure) o.configure(*this);
    engine.endConstruction();
}

// With the default frame of 0.02 s, 50 frames make one second and 50 physics steps.
void RunScene::frames(int n, double frame) {
    for (int i = 0; i < n; ++i) engine.frame(frame);
}

void RunScene::contact(engine::GameObject& other) {
    // Calls the handler directly, so the two cars need not touch. The Rigidbody passed is null
    // when the other object has none, and without a PlayerCollision the call does nothing.
    if (collision) collision->onCollisionEnter(engine::Collision(other, nullptr, other.getComponent<engine::Rigidbody>(), glm::vec3(0.0f)));
}

// Gates come in pool order, not by distance. Empty slots and inactive gates are skipped, and
// without a gate pool the list is empty.
std::vector<engine::GameObject*> RunScene::activeGates() const {
    std::vector<engine::GameObject*> out;
    if (gatePool)
        for (engine::GameObject* g : gatePool->gameObjectPool)
            if (g && g->activeInHierarchy()) out.push_back(g);
    return out;
}

void RunScene::passGate() {
    // Takes the first active gate in pool order; at() throws std::out_of_range when none is
    // active.
    engine::GameObject* gate = activeGates().at(0);
    gate->getComponent<game::CheckpointManager>()->onTriggerExit(*car->getComponent<engine::BoxCollider>());
}

void RunScene::setSpeed(float displaySpeed) {
    // The display's scale is three times the body's velocity, so setSpeed(102) gives 34 along z.
    // Any sideways or vertical motion is cleared.
    body->setVelocity(glm::vec3(0.0f, 0.0f, displaySpeed / 3.0f));
    // Refreshes the reading at once, so a test need not run a frame first.
    if (display) display->calcSpeedUI();
}

engine::GameObject* RunScene::widget(const char* path) {
    const std::string p(path);
    // Only the first slash splits the path: "ScoreUI/Score" finds ScoreUI in the scene, then Score
    // beneath it. Without a slash the whole string is the object's name.
    const size_t slash = p.find('/');
    engine::GameObject* g = engine::GameObject::find(p.substr(0, slash));
    if (g && slash != std::string::npos) g = g->findChild(p.substr(slash + 1));
    return g;
}

engine::Text* RunScene::text(const char* path) {
    engine::GameObject* g = widget(path);
    // Null if either the widget or its Text is missing.
    return g ? g->getComponent<engine::Text>() : nullptr;
}

}  // namespace testsupport
