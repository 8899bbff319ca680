#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/AdsErrors.h"
#include "engine/services/AdsService.h"

namespace engine {

class GameObject;
class OfflineAdOverlay;

// The built-in ads service: no network, no account. Initialising succeeds for any non-empty
// game id, loading an ad unit "fetches" a local placeholder in loadSeconds, and showing it
// plays a placeholder video of adSeconds on an overlay (OfflineAdOverlay), which ends by
// itself (completed) or by its close button (skipped), shown a few seconds in. Every outcome reaches the listener at
// the start of a later frame, timed in unscaled time so a paused game does not stall an ad.
class OfflineAdsService : public AdsService {
public:
    float loadSeconds = 0.5f;
    float adSeconds = 5.0f;
    // The close button appears this long into the ad, as a rewarded ad's skip does.
    float closeAfterSeconds = 3.0f;
    // The name on the ad's logo: the app's own (it advertises itself).
    std::string title = "Your game";

    void initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
    bool isInitialized() const override { return initialized_; }
    void load(const std::string& adUnitId, AdsLoadListener* listener) override;
    void show(const std::string& adUnitId, AdsShowListener* listener) override;

    // What the overlay's buttons do (its "Close" button calls closeAd).
    void closeAd();
    void clickAd();

    bool showing() const;
    // Ads that have come on screen since the service was made.
    int showsStarted() const { return showsStarted_; }
    OfflineAdOverlay* overlay() const;
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    bool isLoaded(const std::string& adUnitId) const { return loaded_.count(adUnitId) > 0; }

    void beginFrame() override;

private:
    struct Callback {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct Showing {
        std::string adUnitId;
        AdsShowListener* listener = nullptr;
        std::weak_ptr<void> listenerLife;
        OfflineAdOverlay* overlay = nullptr;
        std::weak_ptr<void> overlayLife;
        double startedAt = 0.0;
        bool started = false;
        bool closeRequested = false;
    };

    double now() const;
    void post(double delay, std::function<void()> fn);
    void startShow();
    OfflineAdOverlay& buildOverlay();
    static void animate(OfflineAdOverlay& overlay);
    void finishShow(AdsShowCompletionState state);
    void failShow(const std::string& adUnitId, AdsShowListener* listener, AdsShowError error, std::string message);

    std::string gameId_;
    bool testMode_ = true;
    bool initialized_ = false;
    bool initRequested_ = false;
    double initDoneAt_ = 0.0;
    std::set<std::string> loaded_;
    std::unique_ptr<Showing> showing_;
    std::vector<Callback> queue_;
    uint64_t seq_ = 0;
    int showsStarted_ = 0;
};

}  // namespace engine
