/*
 * Plays a placeholder ad and answers every request through one queue of timed callbacks, which
 * beginFrame drains. A show needs a finished initialisation and a loaded unit; it uses up the
 * load, fills showing_ and queues startShow, which builds the overlay. From then on beginFrame
 * advances the ad until finishShow removes it and reports the end. Listeners are held as raw
 * pointers beside a weak life token, and the token is tested just before each call.
 */
#include "engine/services/OfflineAdsService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/AdsInitializationListener.h"
#include "engine/services/AdsLoadListener.h"
#include "engine/services/AdsShowListener.h"
#include "engine/services/OfflineAdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// With no engine the clock stands at 0, so callbacks posted without a delay still come due.
double OfflineAdsService::now() const { return Engine::exists() ? Engine::current().unscaledTime() : 0.0; }

// The growing sequence number keeps callbacks with the same due time in the order they were
// posted.
void OfflineAdsService::post(double delay, std::function<void()> fn) {
    queue_.push_back(Callback{now() + delay, seq_++, std::move(fn)});
}

void OfflineAdsService::initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) {
    // Taken now, while the listener is surely alive; the queued call runs later, when only the
    // token can tell whether the pointer may still be used.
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
    // Set at once, whereas initialized_ waits for the callback. load tests this flag and show
    // tests the other, so a load right after initialize is accepted but a show is not.
    initRequested_ = true;
    post(0.0, [this, listener, life] {
        initialized_ = true;
        if (listener && !life.expired()) listener->onInitializationComplete();
    });
}

void OfflineAdsService::load(const std::string& adUnitId, AdsLoadListener* listener) {
    std::weak_ptr<void> life = listener ? listener->loadListenerLife() : std::weak_ptr<void>();
    // Refusals go through the queue as well, so the listener is never called from inside load.
    auto fail = [this, adUnitId, listener, life](AdsLoadError error, std::string message) {
        post(0.0, [adUnitId, listener, life, error, message] {
            if (listener && !life.expired()) listener->onAdFailedToLoad(adUnitId, error, message);
        });
    };
    if (adUnitId.empty()) return fail(AdsLoadError::InvalidArgument, "the ad unit id is empty");
    if (!initRequested_) return fail(AdsLoadError::InitializeFailed, "the ads service is not initialised");
    // Posted after the initialisation, so an ad asked for at once waits for it.
    post(loadSeconds, [this, adUnitId, listener, life] {
        // With a loadSeconds of zero or more this is normally set by now: the initialisation
        // callback was posted earlier with no delay, so it sorts ahead of this one.
        if (!initialized_) {
            if (listener && !life.expired())
                listener->onAdFailedToLoad(adUnitId, AdsLoadError::InitializeFailed, "the ads service is not initialised");
            return;
        }
        // Recorded before the listener hears of it, so that onAdLoaded may call show straight
        // away.
        loaded_.insert(adUnitId);
        if (listener && !life.expired()) listener->onAdLoaded(adUnitId);
    });
}

// Only queues the answer and leaves showing_ and loaded_ alone, so a refused request doesn't
// disturb an ad that is already up.
void OfflineAdsService::failShow(const std::string& adUnitId, AdsShowListener* listener, AdsShowError error,
                                 std::string message) {
    std::weak_ptr<void> life = listener ? listener->showListenerLife() : std::weak_ptr<void>();
    post(0.0, [adUnitId, listener, life, error, message] {
        if (listener && !life.expired()) listener->onShowFailure(adUnitId, error, message);
    });
}

// The first check that fails decides the error: while an ad is up, a request for a unit that isn't
// loaded gets AlreadyShowing, not NotReady.
void OfflineAdsService::show(const std::string& adUnitId, AdsShowListener* listener) {
    if (adUnitId.empty()) return failShow(adUnitId, listener, AdsShowError::InvalidArgument, "the ad unit id is empty");
    if (!initialized_) return failShow(adUnitId, listener, AdsShowError::NotInitialized, "the ads service is not initialised");
    if (showing_) return failShow(adUnitId, listener, AdsShowError::AlreadyShowing, "another ad is showing");
    if (!loaded_.count(adUnitId)) return failShow(adUnitId, listener, AdsShowError::NotReady, "the ad unit is not loaded");
    loaded_.erase(adUnitId);  // an ad plays once; load again for the next
    // Filled at once although the overlay comes later, so a second show before the next frame is
    // refused.
    showing_ = std::make_unique<Showing>();
    showing_->adUnitId = adUnitId;
    showing_->listener = listener;
    showing_->listenerLife = listener ? listener->showListenerLife() : std::weak_ptr<void>();
    post(0.0, [this] { startShow(); });
}

void OfflineAdsService::startShow() {
    // The request may be gone by the time this runs, and a second run must not build a second
    // overlay.
    if (!showing_ || showing_->started) return;
    // The ad belongs to the app, not to a scene: it stays up across a scene load.
    OfflineAdOverlay& overlay = buildOverlay();
    overlay.adUnitId = showing_->adUnitId;
    overlay.lengthSeconds = adSeconds;
    overlay.closeAfterSeconds = closeAfterSeconds;
    showing_->overlay = &overlay;
    // Something else may destroy the overlay, so the pointer above is used only while this token
    // is alive.
    showing_->overlayLife = overlay.lifeToken();
    showing_->startedAt = now();
    showing_->started = true;
    ++showsStarted_;
    // Comes last, when the state is complete, since the listener may call back into the service.
    if (showing_->listener && !showing_->listenerLife.expired()) showing_->listener->onShowStart(showing_->adUnitId);
}

OfflineAdOverlay& OfflineAdsService::buildOverlay() {
    Scene& scene = SceneManager::persistentScene();
    Engine& engine = Engine::current();
    engine.beginConstruction();
    GameObject& root = scene.createObject("OfflineAd");
    OfflineAdOverlay& overlay = root.addComponent<OfflineAdOverlay>();
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.setSortingOrder(30000);  // above every game canvas
    canvas.setScreenMatch(Canvas::ScreenMatch::Expand);  // the caption and the bar fit an upright screen too

    // animate finds this object, "AdProgress", "AdSecondsLeft" and "Close" by name and by parent.
    // Renaming or moving one here without changing animate would silently stop its updates.
    GameObject& video = scene.createObject("AdVideo", &root);
    video.addComponent<RectTransform>().stretch();
    video.addComponent<Image>().setColor({0.05f, 0.05f, 0.1f, 1.0f});

    // The logo: a road badge (yellow, with a dark lane and its white dashes) over the name.
    GameObject& logo = scene.createObject("AdLogo", &video);
    logo.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.0f, 170.0f}, {140.0f, 140.0f});
    logo.addComponent<Image>().setColor({1.0f, 0.8f, 0.2f, 1.0f});
    GameObject& lane = scene.createObject("Lane", &logo);
    lane.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 140.0f});
    lane.addComponent<Image>().setColor({0.12f, 0.12f, 0.14f, 1.0f});
    for (int i = 0; i < 3; ++i) {
        GameObject& dash = scene.createObject("Dash", &lane);
        // The centres lie at -44, 0 and 44; with dashes 24 high that leaves gaps of 20.
        dash.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.0f, -44.0f + 44.0f * static_cast<float>(i)}, {8.0f, 24.0f});
        dash.addComponent<Image>().setColor({1.0f, 1.0f, 1.0f, 1.0f});
    }
    GameObject& name = scene.createObject("AdTitle", &video);
    name.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.0f, 50.0f}, {900.0f, 90.0f});
    Text& titleText = name.addComponent<Text>();
    titleText.setText(title);
    titleText.setFontSize(72);
    titleText.setBold(true);
    titleText.setAlignment(TextAnchor::MiddleCenter);
    titleText.setColor({1.0f, 0.8f, 0.2f, 1.0f});
    titleText.setRaycastTarget(false);

    GameObject& caption = scene.createObject("AdCaption", &video);
    caption.addComponent<RectTransform>().place({0.5f, 0.5f}, {0.0f, -50.0f}, {900.0f, 80.0f});
    Text& text = caption.addComponent<Text>();
    text.setText("Your game continues after this short ad");
    text.setFontSize(40);
    text.setAlignment(TextAnchor::MiddleCenter);
    text.setColor({1.0f, 1.0f, 1.0f, 1.0f});
    text.setRaycastTarget(false);

    GameObject& progress = scene.createObject("AdProgress", &video);
    progress.addComponent<RectTransform>().place({0.5f, 0.0f}, {0.0f, 60.0f}, {900.0f, 16.0f});
    Image& bar = progress.addComponent<Image>();
    bar.setColor({1.0f, 0.8f, 0.2f, 1.0f});
    bar.setFilled(true);
    bar.setFillAmount(0.0f);
    bar.setRaycastTarget(false);

    GameObject& left = scene.createObject("AdSecondsLeft", &video);
    left.addComponent<RectTransform>().place({0.5f, 0.0f}, {0.0f, 100.0f}, {900.0f, 40.0f});
    Text& leftText = left.addComponent<Text>();
    // No text is set here: startShow runs from beginFrame, which goes on to animate in the same
    // call and fills in the label.
    leftText.setFontSize(26);
    leftText.setAlignment(TextAnchor::MiddleCenter);
    leftText.setColor({1.0f, 1.0f, 1.0f, 0.8f});
    leftText.setRaycastTarget(false);

    GameObject& close = scene.createObject("Close", &root);
    close.addComponent<RectTransform>().place({1.0f, 1.0f}, {-20.0f, -20.0f}, {64.0f, 64.0f});
    close.addComponent<Image>().setColor({0.2f, 0.2f, 0.2f, 0.9f});
    // The handler holds a plain this, so the service must outlive the button.
    close.addComponent<Button>().onClick.addPersistentListener([this] { closeAd(); });
    GameObject& cross = scene.createObject("Text", &close);
    cross.addComponent<RectTransform>().stretch();
    Text& x = cross.addComponent<Text>();
    x.setText("X");
    x.setFontSize(36);
    x.setAlignment(TextAnchor::MiddleCenter);
    x.setColor({1.0f, 1.0f, 1.0f, 1.0f});
    // The label is stretched over the whole button, so it is kept out of raycasts to leave the hit
    // to the button's own image.
    x.setRaycastTarget(false);

    close.setActive(false);  // until the ad has played closeAfterSeconds

    // Done once all children exist, so that the recursion reaches each of them.
    root.setLayerRecursively(LayerMask::UI);
    engine.endConstruction();
    return overlay;
}

// Derives everything on screen from elapsedSeconds and keeps no state of its own. Objects that
// can't be found are skipped.
void OfflineAdsService::animate(OfflineAdOverlay& overlay) {
    GameObject& root = overlay.gameObject();
    const auto t = static_cast<float>(overlay.elapsedSeconds);
    if (GameObject* video = root.findChild("AdVideo")) {
        // The sine terms keep red and green within 0.02 to 0.18 and blue within 0.15 to 0.35;
        // their differing speeds keep the three from moving in step.
        if (auto* picture = video->getComponent<Image>())
            picture->setColor({0.1f + 0.08f * std::sin(t * 1.3f), 0.1f + 0.08f * std::sin(t * 0.9f + 2.0f),
                               0.25f + 0.1f * std::sin(t * 0.7f + 4.0f), 1.0f});
        if (GameObject* progress = video->findChild("AdProgress"))
            if (auto* bar = progress->getComponent<Image>()) bar->setFillAmount(static_cast<float>(overlay.progress()));
        if (GameObject* left = video->findChild("AdSecondsLeft"))
            if (auto* label = left->getComponent<Text>()) {
                // Rounded up so that 0 appears only when the time is over: with a length of 5 and
                // 0.8 elapsed, 4.2 remain and the label says 5. A late frame can make the
                // difference negative, hence the clamp below.
                const int seconds = static_cast<int>(std::ceil(overlay.lengthSeconds - overlay.elapsedSeconds));
                label->setText("Reward in " + std::to_string(seconds > 0 ? seconds : 0) + " s");
            }
    }
    if (GameObject* close = root.findChild("Close"))
        if (!close->activeSelf() && overlay.elapsedSeconds >= overlay.closeAfterSeconds) close->setActive(true);
}

// Needs a filled showing_; beginFrame checks that before calling.
void OfflineAdsService::finishShow(AdsShowCompletionState state) {
    // Moved out first, so the service already counts as idle when onShowComplete runs and the
    // listener may show another loaded ad from there.
    std::unique_ptr<Showing> done = std::move(showing_);
    if (!done->overlayLife.expired() && Engine::exists()) Engine::current().destroy(done->overlay->gameObject());
    if (done->listener && !done->listenerLife.expired()) done->listener->onShowComplete(done->adUnitId, state);
}

void OfflineAdsService::closeAd() {
    // Only leaves a mark for beginFrame. The call comes from the overlay's own button, and ending
    // the ad here would destroy that button during its click.
    if (showing_) showing_->closeRequested = true;
}

void OfflineAdsService::clickAd() {
    if (!showing_ || !showing_->started) return;
    // Copied, because the ad may have ended and showing_ been cleared before the callback runs.
    AdsShowListener* listener = showing_->listener;
    std::weak_ptr<void> life = showing_->listenerLife;
    std::string adUnitId = showing_->adUnitId;
    post(0.0, [listener, life, adUnitId] {
        if (listener && !life.expired()) listener->onShowClick(adUnitId);
    });
}

// True from the moment a show is accepted, a little before the overlay exists.
bool OfflineAdsService::showing() const { return showing_ != nullptr; }

OfflineAdOverlay* OfflineAdsService::overlay() const {
    // Before startShow has run the token is empty and counts as expired, so this also covers an ad
    // that is still waiting.
    if (!showing_ || showing_->overlayLife.expired()) return nullptr;
    return showing_->overlay;
}

void OfflineAdsService::beginFrame() {
    // Only what was asked before this frame began: an answer given now waits for the next.
    const double t = now();
    const uint64_t limit = seq_;
    // Due callbacks leave the queue before any of them runs, because they may post new ones and so
    // change queue_ under a loop over it. What they post stays for a later frame.
    std::vector<Callback> due;
    // Callbacks that must wait move to the front in their old order, and the due ones gather
    // behind split.
    auto split = std::stable_partition(queue_.begin(), queue_.end(),
                                       [&](const Callback& c) { return !(c.seq < limit && c.due <= t); });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
    queue_.erase(split, queue_.end());
    // Posting order is not due order: a callback posted later with a shorter delay can be due
    // first. Equal times fall back to the sequence number.
    std::stable_sort(due.begin(), due.end(), [](const Callback& a, const Callback& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Callback& c : due) c.fn();

    // Tested after the callbacks, so an ad that one of them has just started gets its first update
    // in this same frame.
    if (!showing_ || !showing_->started) return;
    // The overlay was destroyed from outside, so nobody can say whether the ad was seen to its
    // end.
    if (showing_->overlayLife.expired()) return finishShow(AdsShowCompletionState::Unknown);
    OfflineAdOverlay& overlay = *showing_->overlay;
    // Measured from the start rather than summed per frame, so no rounding error builds up.
    overlay.elapsedSeconds = t - showing_->startedAt;
    animate(overlay);
    // Tested before the close request: a click on Close in the very last frame still counts as a
    // completed ad.
    if (overlay.elapsedSeconds >= overlay.lengthSeconds) return finishShow(AdsShowCompletionState::Completed);
    if (showing_->closeRequested) finishShow(AdsShowCompletionState::Skipped);
}

}  // namespace engine
