#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/core/SenderEvent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ErrorOnce.h"

namespace game {

class CheckpointManager;
class CrashMenuUI;

// The heads-up display of a driving scene: score, distance, speed, the two stretch timers, the
// fuel and health bars, the time-attack time, the near-miss and checkpoint pop-ups, and the hand-
// over to the crash menu 2 s after the run ends. It also owns the display speed (`currentSpeed`,
// the body's speed times `speedMultiplierUI`) that the score, the damage and the camera use.
// Its widgets are found by name when it starts; a missing one is reported once and left out.
class InGamePlayerStatusUI : public engine::Script {
public:
    static inline InGamePlayerStatusUI* Instance = nullptr;

    engine::Transform* player = nullptr;
    engine::GameObject* InGameUI = nullptr;  // "InGameResultUI"
    CrashMenuUI* crashMenuUI = nullptr;      // scene-set
    engine::Text* distanceAmountText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* highSpeedText = nullptr;
    engine::Text* onComingText = nullptr;
    engine::Text* speedText = nullptr;
    engine::Image* fuelBarUI = nullptr;
    engine::GameObject* timeAttackCountUI = nullptr;
    engine::GameObject* checkpointPassUI = nullptr;
    std::vector<CheckpointManager*> checkPointObjects;
    engine::GameObject* touchControlsUI = nullptr;
    engine::Text* timeLeftText = nullptr;
    engine::GameObject* nearMissText = nullptr;
    engine::Image* healthBar = nullptr;
    float uiLerpSpeed = 0.0f;  // scene-set: share of the gap a bar closes per update

    float currentSpeed() const { return currentSpeed_; }
    float speedMultiplierUI() const { return speedMultiplierUI_; }

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

    // The display speed; also stored in currentSpeed and written into the speed label.
    float calcSpeedUI();
    void CalculateInGamePlayerScoreUI();
    // The health bar's easing routine (the image argument is not used: it eases healthBar).
    engine::Routine UpdateHealthUI(engine::Image* image);

    // Run by name after a delay.
    void DisableNearMiss();
    void DisableCheckpointTimeUI();
    void EndGameUIShow();

private:
    void lookUpWidgets();
    template <class T>
    void lookUp(T*& field, const char* object, const char* child);
    void lookUpObject(engine::GameObject*& field, const char* object, const char* child);
    void subscribe();
    void refreshTimeLeft();
    void refreshFuelBar();
    float easedFill(float fill, float target) const;
    bool healthTarget(float& target);
    void Instance_OnNearMiss(engine::Component* sender, const engine::EventArgs& e);
    void Instance_OnCheckPointPassed(engine::Component* sender, const engine::EventArgs& e);
    void Instance_OnCollision();
    void endOfRun(const char* message);

    engine::Rigidbody* body_ = nullptr;
    engine::GameObject* oncomingUI_ = nullptr;  // "OncomingUI", shown or hidden by road condition
    float currentSpeed_ = 0.0f;
    float speedMultiplierUI_ = 0.0f;  // 3 from the start hook on
    ErrorOnce missing_;
};

}  // namespace game
