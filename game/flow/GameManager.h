#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/core/SenderEvent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ErrorOnce.h"

namespace game {

class PlayerCarPhysics;
class PlayerCarVFX;

// Runs one drive of a driving scene: holds the car behind a start countdown, turns the three
// end sources (wreck, empty tank, clock) into the end of the run, and performs the continue a
// rewarded ad buys. Its two flags tell the rest of the scene whether the run is live or over:
// false/false during the first countdown, false/true while live, true/false once ended.
class GameManager : public engine::Script {
public:
    static inline GameManager* Instance = nullptr;

    engine::GameObject* player = nullptr;
    PlayerCarVFX* playerCarVFX = nullptr;  // the car's effects; a continue stops its damage smoke
    bool gameHasEnded = false;
    bool gameIsResumed = false;
    // Raised only by this manager; everyone else subscribes.
    engine::Event OnEndNoHealth;
    engine::Event OnEndNoTime;
    engine::Event OnEndNoFuel;
    engine::Event OnADSReward_Continue;
    float initialAccelSpeed = 0.0f;
    float initialBrakeSpeed = 0.0f;
    float initialIdleSpeed = 0.0f;
    int32_t gameCountdownAmount = 0;  // scene-set
    engine::Text* countdownTextUI = nullptr;      // scene-set
    engine::Button* continueADSButton = nullptr;  // scene-set

    void onCreate() override;
    void onStart() override;

    // The countdown routine; the caller starts it on this manager.
    engine::Routine GameCountdown(int32_t countDownAmount);
    // The crash menu's continue button.
    void ContinueADSButton();
    // The continue itself: full health and fuel, the car back on the road, a new countdown.
    void PlayerReward_Continue();

private:
    void Instance_OnHealthZero(engine::Component* sender, const engine::EventArgs& e);
    void Instance_OnNoTimeLeft(engine::Component* sender, const engine::EventArgs& e);
    void Instance_OnNoFuelLeft(engine::Component* sender, const engine::EventArgs& e);
    void endRun(const engine::Event& endEvent);
    void setDriveValues(float accel, float brake, float idle);
    void setCountdownText(const char* text);

    PlayerCarPhysics* carPhysics_ = nullptr;
    engine::Rigidbody* carBody_ = nullptr;
    ErrorOnce missing_;
};

}  // namespace game
