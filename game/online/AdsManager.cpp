/*
 * Links three parties: the connectivity checker, the ads service and the run's GameManager. The
 * checker's onInternetEnable leads to InitialiseAds, which hands the ids to the service and raises
 * OnAdsInitialised. ShowAd stores the manager and requests a load; onAdLoaded then shows the ad,
 * while the failure callbacks only log. The continue goes through rewardContinue, reached from the
 * run's reward event or the close check, never from the service's callbacks, and it needs the
 * manager that ShowAd stored.
 */
#include "game/online/AdsManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/AdsService.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/online/InternetReachabilityTest.h"

namespace game {

void AdsManager::onCreate() {
    // A later instance leaves before bindInstance, so Instance keeps pointing at the first one.
    if (Instance && Instance != this) {
        engine::Engine::current().destroy(gameObject());
        return;
    }
    bindInstance(Instance);
}

void AdsManager::onEnable() { adsInitialized = false; }
void AdsManager::onDisable() { adsInitialized = false; }

void AdsManager::onStart() {
    if (androidGameID.empty()) engine::Debug::logError("AdsManager: no game id; the ads service will not initialise");
    if (androidADUnitID.empty()) engine::Debug::logError("AdsManager: no ad unit id; no ad will load");
    // Both outlive or equal this scene's life; subscribing as owner drops the callbacks with us.
    if (InternetReachabilityTest* checker = InternetReachabilityTest::Instance)
        checker->onInternetEnable.subscribe(this, [this] { InitialiseAds(); });
    // With no GameManager instance when this hook runs, the reward event is not subscribed, and
    // only the close check can reach rewardContinue.
    if (GameManager* run = GameManager::Instance)
        run->OnADSReward_Continue.subscribe(this, [this] { rewardContinue(); });
}

void AdsManager::InitialiseAds() {
    gameId = androidGameID;
    currentAdUnitId = androidADUnitID;
    engine::AdsService::current().initialize(gameId, testMode, this);
    adsInitialized = true;  // at once: the crash menu offers the continue without waiting
    OnAdsInitialised.raise();
}

void AdsManager::ShowAd(GameManager* manager) {
    gameManager = manager;
    engine::AdsService::current().load(currentAdUnitId, this);
    // The wait starts with the load request, not when the ad appears, so a slow load uses up part
    // of the 3 s.
    startRoutine(ExecuteAfterDelay(kCloseCheckSeconds, [this] { closeCheck(); }));
}

// Both parameters are taken by value because they must live in the coroutine's frame across the
// wait; a reference to the caller's temporary lambda would dangle by then.
engine::Routine AdsManager::ExecuteAfterDelay(float seconds, std::function<void()> action) {
    co_await engine::waitSeconds(seconds);
    action();
}

void AdsManager::rewardContinue() {
    // Before the first ShowAd there is normally no manager: nothing is given or counted, yet the
    // line below is still logged.
    if (gameManager) {
        gameManager->PlayerReward_Continue();
        ++continuesGiven_;
    }
    engine::Debug::log("Add is finished");
}

// An ad left on screen by its service is closed, and the continue given once more for it.
void AdsManager::closeCheck() {
    for (engine::Button* button : engine::GameObject::findObjectsOfType<engine::Button>()) {
        // Name and layer must both match. If no button does, the check clicks nothing and gives
        // nothing.
        if (button->gameObject().name() != "Close" || button->gameObject().layer() != 0) continue;
        button->onClick.invoke();
        rewardContinue();
    }
}

void AdsManager::onInitializationComplete() { engine::Debug::log("Ads initialization complete."); }

void AdsManager::onInitializationFailed(engine::AdsInitializationError error, const std::string& message) {
    engine::Debug::log(std::string("Ads initialization failed: ") + engine::nameOf(error) + " - " + message);
}

void AdsManager::onAdLoaded(const std::string& adUnitId) { engine::AdsService::current().show(adUnitId, this); }

// Loading and showing fail with the same line: the player has had the continue already.
void AdsManager::logAdFailure(const char* kind, const std::string& message) const {
    engine::Debug::log("Error showing Ad Unit " + currentAdUnitId + ": " + kind + " - " + message);
}

void AdsManager::onAdFailedToLoad(const std::string&, engine::AdsLoadError error, const std::string& message) {
    logAdFailure(engine::nameOf(error), message);
}

void AdsManager::onShowFailure(const std::string&, engine::AdsShowError error, const std::string& message) {
    logAdFailure(engine::nameOf(error), message);
}

void AdsManager::onShowStart(const std::string&) {}
void AdsManager::onShowClick(const std::string&) {}
void AdsManager::onShowComplete(const std::string&, engine::AdsShowCompletionState) {}

}  // namespace game
