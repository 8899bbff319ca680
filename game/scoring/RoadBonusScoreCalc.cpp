/*
 * Keeps the run's score items up to date from two sources: physics steps, which time the
 * high-speed and oncoming stretches, and events, which bring near misses and gate passes. A
 * running timer holds the current stretch; when the stretch ends, it is banked into a total and
 * reset. onStart must find the car, set the barriers and subscribe before the steps mean anything.
 */
#include "game/scoring/RoadBonusScoreCalc.h"

#include <glm/glm.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "game/condition/PlayerCollision.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/scoring/CheckpointManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/vehicle/PlayerCarPhysics.h"

namespace game {

namespace {
constexpr float kHighSpeedShare = 0.85f;
constexpr float kLowSpeedShare = 0.4f;
constexpr float kDistanceWeight = 0.25f;
constexpr const char* kNoDisplay = "RoadBonusScoreCalc: no InGamePlayerStatusUI; no speed barriers and no high-speed time";

// The total keeps its fractions and only the returned value is rounded: banking 1.4 twice stores
// 2.8 and returns 3, where adding rounded parts would give 2.
float bank(float& total, float time) {
    total += time;
    return engine::roundHalfEven(total);
}
}  // namespace

void RoadBonusScoreCalc::onCreate() { bindInstance(Instance); }

void RoadBonusScoreCalc::onStart() {
    engine::GameObject* car = engine::GameObject::findWithTag("Player");
    playerPhysics = car ? car->getComponent<PlayerCarPhysics>() : nullptr;
    if (!playerPhysics) {
        engine::Debug::logError("RoadBonusScoreCalc: no player car with PlayerCarPhysics; no score");
        // Stops the physics steps, since onComingStep uses playerPhysics without a null check.
        setEnabled(false);
        return;
    }
    // The display sets its multiplier when it starts, which the execution order puts first.
    if (const InGamePlayerStatusUI* display = InGamePlayerStatusUI::Instance) {
        // With accelSpeed 100 and a multiplier of 2, top is 200 and the barriers are 170 and 80.
        const float top = playerPhysics->accelSpeed * display->speedMultiplierUI();
        highSpeedBarrier_ = top * kHighSpeedShare;
        lowSpeedBarrier_ = top * kLowSpeedShare;
    } else {
        missing_(kNoDisplay);
    }
    if (PlayerCollision* collision = PlayerCollision::Instance)
        collision->OnNearMiss.subscribe(this, [this](engine::Component* s, const engine::EventArgs& e) { Instance_OnNearMiss(s, e); });
    else
        missing_("RoadBonusScoreCalc: no PlayerCollision; near misses are not counted");
    // The pooled gates exist by now (the checkpoint pool starts first), switched off or not.
    for (CheckpointManager* gate : engine::GameObject::findObjectsOfType<CheckpointManager>(true)) {
        checkPointObjects.push_back(gate);
        gate->OnCheckpointPassed.subscribe(this, [this](engine::Component* s, const engine::EventArgs& e) {
            Instance_OnCheckPointPassed(s, e);
        });
    }
}

// Copies the collision's own counter instead of adding one, so the two cannot drift apart.
void RoadBonusScoreCalc::Instance_OnNearMiss(engine::Component*, const engine::EventArgs&) {
    if (const PlayerCollision* collision = PlayerCollision::Instance) nearMiss_ = collision->nearMissCounter();
}

void RoadBonusScoreCalc::Instance_OnCheckPointPassed(engine::Component*, const engine::EventArgs&) { ++checkPointAmount_; }

// The score is taken before the timers advance, so it shows the stretches as they stood after the
// previous step.
void RoadBonusScoreCalc::onPhysicsStep() {
    const float dt = engine::Time::deltaTime();
    CalculateScore();
    highSpeedStep(dt);
    onComingStep(dt);
}

void RoadBonusScoreCalc::CalculateScore() {
    if (!playerPhysics) return;
    // Straight-line distance from the origin, not road covered, so driving back lowers it. At 1000
    // away with 5 s of high speed and 2 s oncoming, the score is 250 + 5 + 2 = 257.
    travelDistance_ = glm::length(playerPhysics->transform().position());
    // Only the current stretches count here, unweighted; the crash menu weighs the banked ones.
    currentScore_ = travelDistance_ * kDistanceWeight + highSpeedTimer_ + onComingTimer_;
}

void RoadBonusScoreCalc::highSpeedStep(float dt) {
    InGamePlayerStatusUI* display = InGamePlayerStatusUI::Instance;
    if (!display) return missing_(kNoDisplay);
    if (display->calcSpeedUI() > highSpeedBarrier_) {
        highSpeedTimer_ += dt;
        OnHighSpeed.raise(this);
        return;
    }
    // A fresh reading (which also refreshes the speed label); exactly at the barrier is neither.
    if (display->calcSpeedUI() < highSpeedBarrier_) {
        // Runs on every slow step, but after the first the timer is 0, so a stretch is banked
        // once.
        HighSpeedTimerCalc(highSpeedTimer_);
        highSpeedTimer_ = 0.0f;
        OnLowSpeed.raise(this);
    }
}

void RoadBonusScoreCalc::onComingStep(float dt) {
    const GameLevelSettings* settings = GameLevelSettings::Instance;
    if (!settings) return missing_("RoadBonusScoreCalc: no GameLevelSettings; no oncoming time");
    if (!settings->isTwoWay) {
        onComingTimer_ = 0.0f;  // nothing is banked on a one-way road
        return;
    }
    // Oncoming traffic drives on the negative-X half of the road.
    if (playerPhysics->transform().position().x >= 0.0f) {
        // The centre line itself (x = 0) counts as the car's own side and ends the stretch.
        OnComingLaneCalc(onComingTimer_);
        onComingTimer_ = 0.0f;
    } else {
        onComingTimer_ += dt;
    }
}

float RoadBonusScoreCalc::OnComingLaneCalc(float time) { return bank(finalTimeInOnComing_, time); }
float RoadBonusScoreCalc::HighSpeedTimerCalc(float time) { return bank(finalSpeedingTime_, time); }

}  // namespace game
