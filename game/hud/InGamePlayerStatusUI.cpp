/*
 * Drives the labels, bars and pop-ups seen while driving. At start it finds the player car and the
 * widgets by name, sets the panels from the level settings and subscribes to the checkpoint,
 * collision and end-of-run events. Physics steps then refresh the scores, the time and the fuel
 * bar, while events show pop-ups for a fixed time, ease the health bar in a routine, or hide the
 * panels and open the crash menu after a delay. A missing manager or widget is reported through
 * missing_ and its part of the display is skipped.
 */
#include "game/hud/InGamePlayerStatusUI.h"

#include <cmath>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/NumberFormat.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/hud/CrashMenuUI.h"
#include "game/scoring/CheckpointManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"

namespace game {

namespace {
constexpr float kSpeedMultiplier = 3.0f;
constexpr float kNearMissShown = 0.5f;
constexpr float kCheckpointShown = 1.0f;
constexpr float kCrashMenuDelay = 2.0f;
// A bar this close to its target has arrived: the easing routine snaps to it and ends.
constexpr float kArrived = 1e-4f;

// Accepts null, so a widget that was not found needs no test at the call.
void setShown(engine::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

// Why the run ended, by the manager's end event.
struct EndMessage {
    // A pointer to member lets the table name an event before any GameManager exists; subscribe
    // applies it to the running instance.
    engine::Event GameManager::*event;
    const char* text;
};
constexpr EndMessage kEndMessages[] = {
    {&GameManager::OnEndNoHealth, "CRASHED !!!"},
    {&GameManager::OnEndNoTime, "TIME IS UP !!!"},
    {&GameManager::OnEndNoFuel, "NO FUEL !!!"},
};

// The four score labels and the score value each shows.
struct ScoreLabel {
    engine::Text* InGamePlayerStatusUI::*label;
    // Called on the current score object at each refresh, so a new label needs only a new row in
    // the table below.
    float (RoadBonusScoreCalc::*value)() const;
};
constexpr ScoreLabel kScoreLabels[] = {
    {&InGamePlayerStatusUI::scoreText, &RoadBonusScoreCalc::currentScore},
    {&InGamePlayerStatusUI::distanceAmountText, &RoadBonusScoreCalc::travelDistance},
    {&InGamePlayerStatusUI::highSpeedText, &RoadBonusScoreCalc::highSpeedTimer},
    {&InGamePlayerStatusUI::onComingText, &RoadBonusScoreCalc::onComingTimer},
};
}  // namespace

void InGamePlayerStatusUI::onCreate() { bindInstance(Instance); }

// Searched by name among active objects, then among that object's direct children.
void InGamePlayerStatusUI::lookUpObject(engine::GameObject*& field, const char* object, const char* child) {
    engine::GameObject* found = engine::GameObject::find(object);
    if (found && child) found = found->findChild(child);
    // Written on failure too: a pointer the field held before is replaced by null.
    field = found;
    if (!found)
        missing_(std::string("InGamePlayerStatusUI: no active widget \"") + object + (child ? std::string("/") + child : "") + "\"");
}

// Gets the object through lookUpObject, then the component from it; the field ends up null if
// either is absent. The second message is limited to an object that was found, so one failure is
// not reported twice. Unlike in lookUpObject, child must not be null here, because the message
// appends it.
template <class T>
void InGamePlayerStatusUI::lookUp(T*& field, const char* object, const char* child) {
    engine::GameObject* found = nullptr;
    lookUpObject(found, object, child);
    field = found ? found->getComponent<T>() : nullptr;
    if (found && !field)
        missing_(std::string("InGamePlayerStatusUI: widget \"") + object + "/" + child + "\" has no " +
                 (std::is_same_v<T, engine::Text> ? "text" : "image"));
}

void InGamePlayerStatusUI::lookUpWidgets() {
    lookUp(scoreText, "ScoreUI", "Score");
    lookUp(speedText, "SpeedUI", "Speed");
    lookUp(distanceAmountText, "DistanceUI", "Distance");
    lookUpObject(nearMissText, "NearMissUI", nullptr);
    lookUp(highSpeedText, "HighSpeedUI", "HighSpeed");
    lookUp(onComingText, "OncomingUI", "Oncoming");
    // The panel is kept as well as the label inside it, because onStart shows or hides the whole
    // panel by the road type.
    lookUpObject(oncomingUI_, "OncomingUI", nullptr);
    lookUp(healthBar, "CarHealthBar", "FillBar");
    lookUpObject(timeAttackCountUI, "TimeAttackTimeUI", nullptr);
    lookUp(fuelBarUI, "FuelBarUI", "FillBar");
    lookUp(timeLeftText, "TimeAttackTimeUI", "Time");
    lookUpObject(InGameUI, "InGameResultUI", nullptr);
    lookUpObject(checkpointPassUI, "CheckpointPassUI", nullptr);
    lookUpObject(touchControlsUI, "TouchControlsUI", nullptr);
}

void InGamePlayerStatusUI::onStart() {
    engine::GameObject* car = engine::GameObject::findWithTag("Player");
    player = car ? &car->transform() : nullptr;
    body_ = car ? car->getComponent<engine::Rigidbody>() : nullptr;
    if (!body_) missing_("InGamePlayerStatusUI: no player car with a rigid body; the speed reads 0");
    // All widgets are looked up while they are all still active (the pop-ups are hidden below).
    lookUpWidgets();
    setShown(nearMissText, false);
    refreshTimeLeft();  // 20.0 in time attack: the clock starts first
    // The pooled gates exist by now (the checkpoint pool starts first), switched off or not.
    for (CheckpointManager* gate : engine::GameObject::findObjectsOfType<CheckpointManager>(true)) {
        checkPointObjects.push_back(gate);
        gate->OnCheckpointPassed.subscribe(this, [this](engine::Component* s, const engine::EventArgs& e) {
            Instance_OnCheckPointPassed(s, e);
        });
    }
    if (const GameLevelSettings* settings = GameLevelSettings::Instance) {
        // In time attack the pop-up shows its scene text until the first checkpoint hides it.
        setShown(timeAttackCountUI, settings->isTimeAttack);
        setShown(checkpointPassUI, settings->isTimeAttack);
        // The flags count only when they differ; with both or neither set, the panel stays as the
        // scene has it.
        if (settings->isTwoWay && !settings->isOneWay) setShown(oncomingUI_, true);
        if (settings->isOneWay && !settings->isTwoWay) setShown(oncomingUI_, false);
    } else {
        missing_("InGamePlayerStatusUI: no GameLevelSettings; the time and oncoming panels stay as they are");
    }
    speedMultiplierUI_ = kSpeedMultiplier;
    subscribe();
}

void InGamePlayerStatusUI::subscribe() {
    if (PlayerCollision* collision = PlayerCollision::Instance) {
        collision->OnNearMiss.subscribe(this, [this](engine::Component* s, const engine::EventArgs& e) { Instance_OnNearMiss(s, e); });
        collision->OnCollision.subscribe(this, [this] { Instance_OnCollision(); });
    } else {
        missing_("InGamePlayerStatusUI: no PlayerCollision; no near-miss pop-up and no health bar");
    }
    if (GameManager* run = GameManager::Instance) {
        for (const EndMessage& end : kEndMessages) {
            // Each handler captures its own row's text. The pointer stays valid because it refers
            // to a string literal.
            const char* text = end.text;
            (run->*end.event).subscribe(this, [this, text] { endOfRun(text); });
        }
    } else {
        missing_("InGamePlayerStatusUI: no GameManager; the end of the run is not shown");
    }
}

void InGamePlayerStatusUI::onPhysicsStep() {
    CalculateInGamePlayerScoreUI();
    refreshTimeLeft();
    refreshFuelBar();
}

void InGamePlayerStatusUI::CalculateInGamePlayerScoreUI() {
    const RoadBonusScoreCalc* score = RoadBonusScoreCalc::Instance;
    if (!score) return missing_("InGamePlayerStatusUI: no RoadBonusScoreCalc; the score labels stay");
    for (const ScoreLabel& l : kScoreLabels) engine::Text::setNumberOf(this->*l.label, (score->*l.value)(), 1);
}

void InGamePlayerStatusUI::refreshTimeLeft() {
    const TimeAttackManager* clock = TimeAttackManager::Instance;
    if (!clock) return missing_("InGamePlayerStatusUI: no TimeAttackManager; the time label stays");
    engine::Text::setNumberOf(timeLeftText, clock->timer, 1);
}

float InGamePlayerStatusUI::easedFill(float fill, float target) const {
    return fill + engine::clamp01(uiLerpSpeed) * (target - fill);
}

void InGamePlayerStatusUI::refreshFuelBar() {
    const PlayerCarFuelSystem* tank = PlayerCarFuelSystem::Instance;
    if (!tank) return missing_("InGamePlayerStatusUI: no PlayerCarFuelSystem; the fuel bar stays");
    // Eased on every physics step with no arrival test, so the bar keeps following the tank,
    // unlike the health bar, whose routine ends.
    if (fuelBarUI) fuelBarUI->setFillAmount(easedFill(fuelBarUI->fillAmount(), tank->GetFuelAmountNormalized()));
}

float InGamePlayerStatusUI::calcSpeedUI() {
    // A velocity of length 10 shows as 30 with the multiplier set in onStart. The physics step
    // does not refresh this label; it changes when this method is called.
    currentSpeed_ = body_ ? glm::length(body_->velocity()) * speedMultiplierUI_ : 0.0f;
    engine::Text::setNumberOf(speedText, currentSpeed_, 0);
    return currentSpeed_;
}

void InGamePlayerStatusUI::Instance_OnNearMiss(engine::Component*, const engine::EventArgs&) {
    setShown(nearMissText, true);
    // A second near miss within the half second schedules a further hide; the first still runs.
    invoke(&InGamePlayerStatusUI::DisableNearMiss, kNearMissShown);
}

void InGamePlayerStatusUI::DisableNearMiss() { setShown(nearMissText, false); }

void InGamePlayerStatusUI::Instance_OnCheckPointPassed(engine::Component*, const engine::EventArgs&) {
    // Raised after the clock has added the gate's bonus.
    setShown(checkpointPassUI, true);
    // Without a clock the pop-up still appears, with the text it already had, and is hidden on
    // time.
    const TimeAttackManager* clock = TimeAttackManager::Instance;
    if (!clock) missing_("InGamePlayerStatusUI: no TimeAttackManager; the time label stays");
    else if (checkpointPassUI)
        engine::Text::setTextOf(checkpointPassUI->getComponentInChildren<engine::Text>(),
                "TIME: " + engine::NumberFormat::general(clock->TimerReturn()) + "S");
    invoke(&InGamePlayerStatusUI::DisableCheckpointTimeUI, kCheckpointShown);
}

void InGamePlayerStatusUI::DisableCheckpointTimeUI() { setShown(checkpointPassUI, false); }

// Returns false when the collision object or the bar is absent, which ends the routine. Both are
// read again on each call because the routine lives across frames.
bool InGamePlayerStatusUI::healthTarget(float& target) {
    const PlayerCollision* collision = PlayerCollision::Instance;
    if (!collision || !healthBar) return false;
    // The bar's fill never leaves 0..1, so neither may the target it has to reach.
    target = engine::clamp01(collision->GetHealthAmountNormalized());
    return true;
}

// No target is handed over: the routine reads the health anew as it runs, so it also follows
// damage taken after it started.
void InGamePlayerStatusUI::Instance_OnCollision() { startRoutine(UpdateHealthUI(healthBar)); }

engine::Routine InGamePlayerStatusUI::UpdateHealthUI(engine::Image*) {
    // A bar that may not move never arrives: nothing to run.
    if (engine::clamp01(uiLerpSpeed) <= 0.0f) co_return;
    float target = 0.0f;
    while (healthTarget(target)) {
        healthBar->setFillAmount(easedFill(healthBar->fillAmount(), target));
        co_await engine::nextFrame();
        // Read again after the wait, since the health may have changed or its source gone during
        // the frame.
        if (!healthTarget(target)) co_return;
        // Easing by a share only approaches the target, so a tolerance has to end the loop. At
        // speed 0.5 a gap of 0.4 halves each frame and falls below 0.0001 after 12 moves.
        if (std::abs(healthBar->fillAmount() - target) <= kArrived) {
            healthBar->setFillAmount(target);
            co_return;
        }
    }
}

// Shared by all the end events, which differ only in their message. The panels go at once, while
// the menu waits for the delay.
void InGamePlayerStatusUI::endOfRun(const char* message) {
    setShown(InGameUI, false);
    setShown(touchControlsUI, false);
    invoke(&InGamePlayerStatusUI::EndGameUIShow, kCrashMenuDelay);
    // Written while the menu is still waiting to open, because its Show fills in the scores but
    // not this message.
    if (crashMenuUI && crashMenuUI->endGameMessage) crashMenuUI->endGameMessage->setText(message);
    else missing_("InGamePlayerStatusUI: no crash menu with an end message label");
}

void InGamePlayerStatusUI::EndGameUIShow() {
    if (crashMenuUI) crashMenuUI->Show();  // it shows only if the run is still over by now
    else missing_("InGamePlayerStatusUI: no crash menu to show");
}

}  // namespace game
