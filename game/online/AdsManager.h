#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/services/AdsInitializationListener.h"
#include "engine/services/AdsLoadListener.h"
#include "engine/services/AdsShowListener.h"

namespace game {

class GameManager;

// The game's one contact with the ads service, one per driving scene: initialises the service
// when the connectivity check reports internet access, loads and shows the rewarded ad when
// the player asks to continue, and gives the continue at once through the run's GameManager.
// The service's answers arrive through the frame loop.
class AdsManager : public engine::Script,
                   public engine::AdsInitializationListener,
                   public engine::AdsLoadListener,
                   public engine::AdsShowListener {
public:
    static inline AdsManager* Instance = nullptr;

    engine::Event OnAdsInitialised;
    std::string androidGameID;     // scene-set
    std::string iOSGameID;         // scene-set; not used on this platform
    bool testMode = true;
    std::string androidADUnitID;   // scene-set
    std::string iOSAdUnitID;       // scene-set; not used on this platform
    GameManager* gameManager = nullptr;
    std::string gameId;
    std::string currentAdUnitId;
    bool adsInitialized = false;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void InitialiseAds();
    void ShowAd(GameManager* manager);
    // Waits seconds of game time (a pause holds it), then runs action once.
    engine::Routine ExecuteAfterDelay(float seconds, std::function<void()> action);

    void onInitializationComplete() override;
    void onInitializationFailed(engine::AdsInitializationError error, const std::string& message) override;
    void onAdLoaded(const std::string& adUnitId) override;
    void onAdFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error, const std::string& message) override;
    void onShowFailure(const std::string& adUnitId, engine::AdsShowError error, const std::string& message) override;
    void onShowStart(const std::string& adUnitId) override;
    void onShowClick(const std::string& adUnitId) override;
    void onShowComplete(const std::string& adUnitId, engine::AdsShowCompletionState state) override;

    // Seconds after ShowAd at which the close check runs.
    static constexpr float kCloseCheckSeconds = 3.0f;
    // How many times this manager has given the continue (for the run report).
    int continuesGiven() const { return continuesGiven_; }

private:
    void rewardContinue();
    void closeCheck();
    void logAdFailure(const char* kind, const std::string& message) const;

    int continuesGiven_ = 0;
};

}  // namespace game
