#include "game/flow/GameManager.h"

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Debug.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/effects/PlayerCarVFX.h"
#include "game/hud/CrashMenuUI.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/online/AdsManager.h"
#include "game/online/InternetReachabilityTest.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/scoring/TimeAttackManager.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "game/vehicle/PlayerCarResetButton.h"

namespace game {

namespace {
// A continue in time attack starts the clock again from this, whatever it held.
constexpr float kContinueTime = 20.0f;
constexpr int32_t kContinueCountdown = 3;
}  // namespace

void GameManager::onCreate() {
    bindInstance(Instance);
    gameHasEnded = false;
    gameIsResumed = false;
}

void GameManager::onStart() {
    player = engine::GameObject::findWithTag("Player");
    carPhysics_ = player ? player->getComponent<PlayerCarPhysics>() : nullptr;
    carBody_ = player ? player->getComponent<engine::Rigidbody>() : nullptr;
    if (!carPhysics_ || !carBody_) {
        // No car to hold, release or stop: there is no run to manage.
        engine::Debug::logError("GameManager: no player car with PlayerCarPhysics and a rigid body; no run");
        setEnabled(false);
        return;
    }

    // Only end sources that are on take part: in endless mode the clock was switched off when
    // the run settings were created, so no time end exists.
    if (PlayerCollision* c = PlayerCollision::Instance; c && c->isActiveAndEnabled())
        c->OnHealthZero.subscribe(this, [this](engine::Component* s, const engine::EventArgs& e) { Instance_OnHealthZero(s, e); });
    if (TimeAttackManager* t = TimeAttackManager::Instance; t && t->isActiveAndEnabled())
        t->OnNoTimeLeft.subscribe(this, [this](engine::Component* s, const engine::EventArgs& e) { Instance_OnNoTimeLeft(s, e); });
    if (PlayerCarFuelSystem* f = PlayerCarFuelSystem::Instance; f && f->isActiveAndEnabled())
        f->OnNoFuelLeft.subscribe(this, [this](engine::Component* s, const engine::EventArgs& e) { Instance_OnNoFuelLeft(s, e); });

    initialAccelSpeed = carPhysics_->accelSpeed;
    initialBrakeSpeed = carPhysics_->brakeSpeed;
    initialIdleSpeed = carPhysics_->idleSpeed;
    playerCarVFX = player->getComponent<PlayerCarVFX>();
    startRoutine(GameCountdown(gameCountdownAmount));
    // Online now, the ads initialise for this run and the crash menu can offer the continue. A
    // scene started without the main menu has no checker: no ads, no continue.
    if (InternetReachabilityTest* checker = InternetReachabilityTest::Instance) checker->CheckInternetConnection();
}

engine::Routine GameManager::GameCountdown(int32_t countDownAmount) {
    if (!carBody_) co_return;
    // A count of 0 or less has nothing to count down: the car goes at once.
    if (countDownAmount > 0) {
        for (;;) {
            carBody_->setIsKinematic(true);
            setCountdownText(std::to_string(countDownAmount).c_str());
            co_await engine::waitSeconds(1.0f);
            --countDownAmount;
            if (countDownAmount == 0) break;
        }
        setCountdownText("GO!");
        co_await engine::waitSeconds(1.0f);
    }
    if (countdownTextUI) countdownTextUI->gameObject().setActive(false);
    carBody_->setIsKinematic(false);
    gameIsResumed = true;
}

void GameManager::setCountdownText(const char* text) {
    if (!countdownTextUI) return missing_("GameManager: no countdown label; the countdown runs unseen");
    countdownTextUI->setText(text);
}

void GameManager::Instance_OnHealthZero(engine::Component*, const engine::EventArgs&) { endRun(OnEndNoHealth); }
void GameManager::Instance_OnNoTimeLeft(engine::Component*, const engine::EventArgs&) { endRun(OnEndNoTime); }
void GameManager::Instance_OnNoFuelLeft(engine::Component*, const engine::EventArgs&) { endRun(OnEndNoFuel); }

// The raisers test and set gameHasEnded themselves, so one end raises one end event.
void GameManager::endRun(const engine::Event& endEvent) {
    gameHasEnded = true;
    gameIsResumed = false;
    endEvent.raise();
    setDriveValues(0.0f, 0.0f, 0.0f);  // the car rolls out
}

void GameManager::setDriveValues(float accel, float brake, float idle) {
    if (!carPhysics_) return;
    carPhysics_->accelSpeed = accel;
    carPhysics_->brakeSpeed = brake;
    carPhysics_->idleSpeed = idle;
}

void GameManager::ContinueADSButton() {
    if (!gameHasEnded) return;
    // Only the ads component gives the continue; without it the press would end the run's end
    // and give nothing, so the continue is kept for a scene that has one.
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return missing_("GameManager: no AdsManager; the continue cannot be given");
    // One continue per scene load.
    if (continueADSButton) continueADSButton->setInteractable(false);
    else missing_("GameManager: no continue button to switch off");
    gameHasEnded = false;
    ads->ShowAd(this);
    engine::Debug::log("Showing ADS");
    // The ads component answers this by calling PlayerReward_Continue: the continue starts when
    // the button is pressed, not when the ad ends.
    OnADSReward_Continue.raise();
}

void GameManager::PlayerReward_Continue() {
    if (CrashMenuUI* menu = CrashMenuUI::Instance) menu->Hide();  // hides: gameHasEnded is false by now
    else missing_("GameManager: no crash menu to hide");
    if (PlayerCollision* c = PlayerCollision::Instance) c->healthAmount = c->healthAmountMax;
    else missing_("GameManager: no PlayerCollision; health is not refilled");
    if (PlayerCarFuelSystem* f = PlayerCarFuelSystem::Instance) f->fuel = f->fuelMax;
    else missing_("GameManager: no PlayerCarFuelSystem; fuel is not refilled");
    if (InGamePlayerStatusUI* ui = InGamePlayerStatusUI::Instance) {
        if (ui->InGameUI) ui->InGameUI->setActive(true);
        if (ui->touchControlsUI) ui->touchControlsUI->setActive(true);
    } else {
        missing_("GameManager: no InGamePlayerStatusUI; the running display stays hidden");
    }
    gameHasEnded = false;
    gameIsResumed = true;
    if (!player) return missing_("GameManager: no player car to continue with");
    if (PlayerCarResetButton* reset = PlayerCarResetButton::Instance) {
        const glm::vec3 target(0.0f, 0.5f, player->transform().position().z);
        reset->startRoutine(reset->ResetCarCoroutine(target, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    } else {
        missing_("GameManager: no PlayerCarResetButton; the car is not set back on the road");
    }
    startRoutine(GameCountdown(kContinueCountdown));
    setDriveValues(initialAccelSpeed, initialBrakeSpeed, initialIdleSpeed);
    if (playerCarVFX && playerCarVFX->damageSmoke) playerCarVFX->damageSmoke->stop();
    else missing_("GameManager: the car has no damage smoke to stop");
    const GameLevelSettings* settings = GameLevelSettings::Instance;
    if (!settings) return missing_("GameManager: no GameLevelSettings; the clock is not set back");
    if (!settings->isTimeAttack) return;
    if (TimeAttackManager* clock = TimeAttackManager::Instance) clock->timer = kContinueTime;
    else missing_("GameManager: no TimeAttackManager; the clock is not set back");
}

}  // namespace game
