#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Script.h"
#include "engine/core/SenderEvent.h"
#include "game/ErrorOnce.h"

namespace game {

class CheckpointManager;
class PlayerCarPhysics;

// The run's score items: distance from the origin, the current and banked stretches in the
// oncoming lane and above the high-speed barrier, near misses and checkpoints, and the running
// in-run score. It owns the two speed barriers (0.85 and 0.4 of the car's top drive value on the
// display's scale) and says every physics step whether the car is above the high one. It keeps
// counting after the end of a run; a continue carries everything over.
class RoadBonusScoreCalc : public engine::Script {
public:
    static inline RoadBonusScoreCalc* Instance = nullptr;

    PlayerCarPhysics* playerPhysics = nullptr;
    engine::SenderEvent OnHighSpeed;  // every step above highSpeedBarrier
    engine::SenderEvent OnLowSpeed;   // every step below highSpeedBarrier
    std::vector<CheckpointManager*> checkPointObjects;

    float onComingTimer() const { return onComingTimer_; }
    float finalTimeInOnComing() const { return finalTimeInOnComing_; }
    float highSpeedTimer() const { return highSpeedTimer_; }
    float finalSpeedingTime() const { return finalSpeedingTime_; }
    float highSpeedBarrier() const { return highSpeedBarrier_; }
    float lowSpeedBarrier() const { return lowSpeedBarrier_; }
    int32_t nearMiss() const { return nearMiss_; }
    int32_t checkPointAmount() const { return checkPointAmount_; }
    float travelDistance() const { return travelDistance_; }
    float currentScore() const { return currentScore_; }

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

    void CalculateScore();
    // Each banks a finished stretch into its total and returns the total rounded (halves to even).
    float OnComingLaneCalc(float time);
    float HighSpeedTimerCalc(float time);

private:
    void Instance_OnNearMiss(engine::Component* sender, const engine::EventArgs& e);
    void Instance_OnCheckPointPassed(engine::Component* sender, const engine::EventArgs& e);
    void highSpeedStep(float dt);
    void onComingStep(float dt);

    float onComingTimer_ = 0.0f;
    float finalTimeInOnComing_ = 0.0f;
    float highSpeedTimer_ = 0.0f;
    float finalSpeedingTime_ = 0.0f;
    float highSpeedBarrier_ = 0.0f;
    float lowSpeedBarrier_ = 0.0f;
    int32_t nearMiss_ = 0;
    int32_t checkPointAmount_ = 0;
    float travelDistance_ = 0.0f;
    float currentScore_ = 0.0f;
    ErrorOnce missing_;
};

}  // namespace game
