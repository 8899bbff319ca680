#include "engine/services/OfflineAdsService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/AdsInitializationListener.h"
#include "engine/services/AdsLoadListener.h"
#include "engine/services/AdsShowListener.h"
#include "engine/services/OfflineAdOverlay.h"

namespace engine {

double OfflineAdsService::now() const { return Engine::exists() ? Engine::current().unscaledTime() : 0.0; }

void OfflineAdsService::post(double delay, std::function<void()> fn) {
    queue_.push_back(Callback{now() + delay, seq_++, std::move(fn)});
}

void OfflineAdsService::initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) {
    std::weak_ptr<void> life = listener ? listener->initializationListenerLife() : std::weak_ptr<void>();
    if (gameId.empty()) {
        post(0.0, [listener, life] {
            if (listener && !life.expired())
                listener->onInitializationFailed(AdsInitializationError::InvalidArgument, "the game id is empty");
        });
        return;
    }
    gameId_ = gameId;
    testMode_ = testMode;
    initRequested_ = true;
    post(0.0, [this, listener, life] {
        initialized_ = true;
        if (listener && !life.expired()) listener->onInitializationComplete();
    });
}

void OfflineAdsService::load(const std::string& adUnitId, AdsLoadListener* listener) {
    std::weak_ptr<void> life = listener ? listener->loadListenerLife() : std::weak_ptr<void>();
    auto fail = [this, adUnitId, listener, life](AdsLoadError error, std::string message) {
        post(0.0, [adUnitId, listener, life, error, message] {
            if (listener && !life.expired()) listener->onAdFailedToLoad(adUnitId, error, message);
        });
    };
    if (adUnitId.empty()) return fail(AdsLoadError::InvalidArgument, "the ad unit id is empty");
    if (!initRequested_) return fail(AdsLoadError::InitializeFailed, "the ads service is not initialised");
    // Posted after the initialisation, so an ad asked for at once waits for it.
    post(loadSeconds, [this, adUnitId, listener, life] {
        if (!initialized_) {
            if (listener && !life.expired())
                listener->onAdFailedToLoad(adUnitId, AdsLoadError::InitializeFailed, "the ads service is not initialised");
            return;
        }
        loaded_.insert(adUnitId);
        if (listener && !life.expired()) listener->onAdLoaded(adUnitId);
    });
}

void OfflineAdsService::failShow(const std::string& adUnitId, AdsShowListener* listener, AdsShowError error,
                                 std::string message) {
    std::weak_ptr<void> life = listener ? listener->showListenerLife() : std::weak_ptr<void>();
    post(0.0, [adUnitId, listener, life, error, message] {
        if (listener && !life.expired()) listener->onShowFailure(adUnitId, error, message);
    });
}

void OfflineAdsService::show(const std::string& adUnitId, AdsShowListener* listener) {
    if (adUnitId.empty()) return failShow(adUnitId, listener, AdsShowError::InvalidArgument, "the ad unit id is empty");
    if (!initialized_) return failShow(adUnitId, listener, AdsShowError::NotInitialized, "the ads service is not initialised");
    if (showing_) return failShow(adUnitId, listener, AdsShowError::AlreadyShowing, "another ad is showing");
    if (!loaded_.count(adUnitId)) return failShow(adUnitId, listener, AdsShowError::NotReady, "the ad unit is not loaded");
    loaded_.erase(adUnitId);  // an ad plays once; load again for the next
    showing_ = std::make_unique<Showing>();
    showing_->adUnitId = adUnitId;
    showing_->listener = listener;
    showing_->listenerLife = listener ? listener->showListenerLife() : std::weak_ptr<void>();
    post(0.0, [this] { startShow(); });
}

void OfflineAdsService::startShow() {
    if (!showing_ || showing_->started) return;
    // The ad belongs to the app, not to a scene: it stays up across a scene load.
    Scene& scene = SceneManager::persistentScene();
    GameObject& root = scene.createObject("OfflineAd");
    root.setLayer(LayerMask::UI);
    OfflineAdOverlay& overlay = root.addComponent<OfflineAdOverlay>();
    overlay.adUnitId = showing_->adUnitId;
    overlay.lengthSeconds = adSeconds;
    scene.createObject("AdVideo", &root).setLayer(LayerMask::UI);
    scene.createObject("Close", &root).setLayer(LayerMask::UI);
    showing_->overlay = &overlay;
    showing_->overlayLife = overlay.lifeToken();
    showing_->startedAt = now();
    showing_->started = true;
    if (showing_->listener && !showing_->listenerLife.expired()) showing_->listener->onShowStart(showing_->adUnitId);
}

void OfflineAdsService::finishShow(AdsShowCompletionState state) {
    std::unique_ptr<Showing> done = std::move(showing_);
    if (!done->overlayLife.expired() && Engine::exists()) Engine::current().destroy(done->overlay->gameObject());
    if (done->listener && !done->listenerLife.expired()) done->listener->onShowComplete(done->adUnitId, state);
}

void OfflineAdsService::closeAd() {
    if (showing_) showing_->closeRequested = true;
}

void OfflineAdsService::clickAd() {
    if (!showing_ || !showing_->started) return;
    AdsShowListener* listener = showing_->listener;
    std::weak_ptr<void> life = showing_->listenerLife;
    std::string adUnitId = showing_->adUnitId;
    post(0.0, [listener, life, adUnitId] {
        if (listener && !life.expired()) listener->onShowClick(adUnitId);
    });
}

bool OfflineAdsService::showing() const { return showing_ != nullptr; }

OfflineAdOverlay* OfflineAdsService::overlay() const {
    if (!showing_ || showing_->overlayLife.expired()) return nullptr;
    return showing_->overlay;
}

void OfflineAdsService::beginFrame() {
    // Only what was asked before this frame began: an answer given now waits for the next.
    const double t = now();
    const uint64_t limit = seq_;
    std::vector<Callback> due;
    auto split = std::stable_partition(queue_.begin(), queue_.end(),
                                       [&](const Callback& c) { return !(c.seq < limit && c.due <= t); });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
    queue_.erase(split, queue_.end());
    std::stable_sort(due.begin(), due.end(), [](const Callback& a, const Callback& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Callback& c : due) c.fn();

    if (!showing_ || !showing_->started) return;
    if (showing_->overlayLife.expired()) return finishShow(AdsShowCompletionState::Unknown);
    OfflineAdOverlay& overlay = *showing_->overlay;
    overlay.elapsedSeconds = t - showing_->startedAt;
    if (overlay.elapsedSeconds >= overlay.lengthSeconds) return finishShow(AdsShowCompletionState::Completed);
    if (showing_->closeRequested) finishShow(AdsShowCompletionState::Skipped);
}

}  // namespace engine
