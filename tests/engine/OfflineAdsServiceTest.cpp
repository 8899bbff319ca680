/*
 * Checks the built-in ad service that plays a placeholder ad instead of a real one, driving it
 * frame by frame through a real engine. Requests to initialize, load and show are queued by the
 * tests, and the answers come back as listener callbacks while later frames run. A recording
 * listener turns each callback into a line of text that starts with the frame number, so one
 * comparison checks order and timing together. Most tests share a fixture with short, exact
 * durations; the last one builds its own engine and puts a counting fake in the service's place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/AdsInitializationListener.h"
#include "engine/services/AdsLoadListener.h"
#include "engine/services/AdsService.h"
#include "engine/services/AdsShowListener.h"
#include "engine/services/OfflineAdOverlay.h"
#include "engine/services/OfflineAdsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine_offline_ads_service_test {

using namespace engine;

// Writes down every callback, with the frame it came in.
class Recorder : public AdsInitializationListener, public AdsLoadListener, public AdsShowListener {
public:
    std::vector<std::string> events;

    void onInitializationComplete() override { note("init complete"); }
    // The only failure whose message is kept in the line; the load and show failures below drop
    // theirs, so their wording can change without breaking a comparison.
    void onInitializationFailed(AdsInitializationError e, const std::string& m) override {
        note(std::string("init failed ") + nameOf(e) + ": " + m);
    }
    void onAdLoaded(const std::string& id) override { note("loaded " + id); }
    void onAdFailedToLoad(const std::string& id, AdsLoadError e, const std::string&) override {
        note("load failed " + id + " " + nameOf(e));
    }
    void onShowFailure(const std::string& id, AdsShowError e, const std::string&) override {
        note("show failed " + id + " " + nameOf(e));
    }
    void onShowStart(const std::string& id) override { note("show start " + id); }
    void onShowClick(const std::string& id) override { note("click " + id); }
    void onShowComplete(const std::string& id, AdsShowCompletionState s) override {
        note("complete " + id + " " + nameOf(s));
    }

private:
    // The frame count is read when the callback arrives, so the prefix tells when the answer came,
    // not when the request was made. A load answered in the second frame reads "f2 loaded u".
    void note(std::string what) {
        std::string line = "f";
        line += std::to_string(Engine::current().frameCount());
        line += ' ';
        line += what;
        events.push_back(std::move(line));
    }
};

constexpr double kFrame = 0.125;  // exact in binary, so the timings below are too

// Gives each test a fresh engine and the offline service with short times: at 0.125 s a frame,
// loading takes 2 frames and an ad 8. The close button is available from the start unless a test
// raises closeAfterSeconds.
class OfflineAds : public ::testing::Test {
protected:
    // The cast to a reference throws std::bad_cast if the current service is of another type, so a
    // test cannot run against the wrong one.
    OfflineAds() : ads(dynamic_cast<OfflineAdsService&>(AdsService::current())) {
        ads.loadSeconds = 0.25f;
        ads.adSeconds = 1.0f;
        ads.closeAfterSeconds = 0.0f;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // Loads an ad and shows it: the overlay's root, a frame into the ad.
    GameObject* showAd() {
        // Initialize and load are both requested before frame 1, so the ad is loaded in frame 2
        // and the 4 frames leave room to spare. The show is then answered in frame 5, and frame 6
        // plays the first 0.125 s. A test that needs other durations must set them before calling
        // this.
        ads.initialize("g", true, &r);
        ads.load("u", &r);
        frames(4);
        ads.show("u", &r);
        frames(2);
        return ads.overlay() ? &ads.overlay()->gameObject() : nullptr;
    }

    // Declared before ads, because members are initialized in this order and AdsService::current()
    // needs a living engine. The recorder comes last and so is destroyed first, while the engine
    // still exists.
    Engine engine;
    OfflineAdsService& ads;
    Recorder r;
};

TEST_F(OfflineAds, IsTheServiceUnlessAnotherIsInstalled) {
    EXPECT_EQ(&AdsService::current(), &ads);
    EXPECT_EQ(engine.system<OfflineAdsService>(), &ads);
}

// A caller may rely on no callback running before its own call has returned. The load is accepted
// while initialization is still pending, and its 0.25 s are counted from frame 1, which puts the
// answer in frame 2.
TEST_F(OfflineAds, AnswersThroughTheFrameLoopNeverInsideTheCall) {
    ads.initialize("game-1", true, &r);
    EXPECT_TRUE(r.events.empty());
    EXPECT_FALSE(ads.isInitialized());
    ads.load("Rewarded_Android", &r);
    EXPECT_TRUE(r.events.empty());
    frames(1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"f1 init complete"}));
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_EQ(ads.gameId(), "game-1");
    EXPECT_TRUE(ads.testMode());
    frames(3);
    EXPECT_EQ(r.events.back(), "f2 loaded Rewarded_Android") << "after loadSeconds of unscaled time";
    EXPECT_TRUE(ads.isLoaded("Rewarded_Android"));
}

// The whole rewarded ad: show from the loaded callback, the overlay on the UI layer, the start,
// and the end when the placeholder video has played; a paused game does not stall it.
TEST_F(OfflineAds, PlaysTheLoadedAdOnAnOverlayAndCompletes) {
    class ShowOnLoad : public Recorder {
    public:
        void onAdLoaded(const std::string& id) override {
            Recorder::onAdLoaded(id);
            // Shows from inside the service's own callback, after the load has been recorded; the
            // start must still wait for the next frame.
            AdsService::current().show(id, this);
        }
    } listener;
    engine.setTimeScale(0.0f);
    ads.initialize("game-1", true, &listener);
    frames(1);
    ads.load("unit", &listener);
    frames(2);
    ASSERT_EQ(listener.events.back(), "f3 loaded unit");
    EXPECT_FALSE(ads.isLoaded("unit")) << "showing uses the loaded ad up";
    EXPECT_FALSE(ads.overlay()) << "the ad starts in the next frame";
    frames(1);
    EXPECT_EQ(listener.events.back(), "f4 show start unit");
    ASSERT_TRUE(ads.overlay());
    GameObject& overlay = ads.overlay()->gameObject();
    EXPECT_EQ(overlay.name(), "OfflineAd");
    EXPECT_EQ(overlay.scene(), &engine.scenes().persistent());
    GameObject* close = overlay.findChild("Close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->layer(), LayerMask::UI) << "not layer 0: the game's close check does not find it";
    EXPECT_EQ(overlay.layer(), LayerMask::UI);
    EXPECT_TRUE(overlay.findChild("AdVideo"));

    // The ad started in frame 4 at zero, so frame 8 stands at 4 x 0.125 = 0.5 s of 1 s. Frame 11
    // is at 0.875 s and must not end it yet; frame 12 reaches 1.0 s and does.
    frames(4);
    EXPECT_DOUBLE_EQ(ads.overlay()->progress(), 0.5);
    EXPECT_FLOAT_EQ(overlay.findDescendant("AdProgress")->getComponent<Image>()->fillAmount(), 0.5f);
    frames(3);
    EXPECT_EQ(listener.events.back(), "f4 show start unit");
    frames(1);
    EXPECT_EQ(listener.events.back(), "f12 complete unit Completed");
    EXPECT_FALSE(ads.showing());
    EXPECT_FALSE(GameObject::find("OfflineAd"));
}

TEST_F(OfflineAds, TheCloseButtonSkipsAndClicksAreReported) {
    ads.initialize("g", false, &r);
    ads.load("u", &r);
    frames(4);
    ads.show("u", &r);
    frames(2);
    ads.clickAd();
    ASSERT_TRUE(ads.overlay());
    Button* close = ads.overlay()->gameObject().findChild("Close")->getComponent<Button>();
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->press());
    EXPECT_EQ(r.events.back(), "f5 show start u") << "the click is answered in the next frame";
    frames(1);
    // Both answers fall in the same frame, and the click made first must be reported before the
    // end that the close button causes.
    EXPECT_EQ(r.events[r.events.size() - 2], "f7 click u");
    EXPECT_EQ(r.events.back(), "f7 complete u Skipped");
    EXPECT_FALSE(ads.showing());
}

TEST_F(OfflineAds, TheCloseButtonComesOnlyAFewSecondsIntoTheAdUnderTheLogoAndCountdown) {
    // Set before showAd(), so the ad is loaded and started with these values.
    ads.adSeconds = 2.0f;
    ads.closeAfterSeconds = 1.0f;
    ads.title = "OVERTAKE";
    GameObject* shown = showAd();
    ASSERT_TRUE(shown);
    GameObject& root = *shown;
    GameObject& video = *root.findChild("AdVideo");
    EXPECT_EQ(video.findChild("AdTitle")->getComponent<Text>()->text(), "OVERTAKE");
    EXPECT_TRUE(video.findChild("AdLogo")->activeInHierarchy());
    GameObject& close = *root.findChild("Close");
    struct Moment {
        int frames;  // more frames run before looking
        bool closeShown;
        const char* secondsLeft;
        float barFill;
    };
    // Started a frame ago: 0.125 s in.
    for (const Moment& m : {Moment{0, false, "Reward in 2 s", 0.0625f}, Moment{6, false, "Reward in 2 s", 0.4375f},
                            Moment{1, true, "Reward in 1 s", 0.5f}}) {
        frames(m.frames);
        SCOPED_TRACE(m.secondsLeft);
        EXPECT_EQ(close.activeInHierarchy(), m.closeShown);
        EXPECT_EQ(video.findChild("AdSecondsLeft")->getComponent<Text>()->text(), m.secondsLeft);
        EXPECT_FLOAT_EQ(video.findChild("AdProgress")->getComponent<Image>()->fillAmount(), m.barFill);
    }
}

TEST_F(OfflineAds, TheAdFitsAScreenOfAnyShape) {
    GameObject* shown = showAd();
    ASSERT_TRUE(shown);
    GameObject& root = *shown;
    GameObject& video = *root.findChild("AdVideo");
    struct Shape {
        int w, h;
    };
    // Wide, narrow, upright and small screens. No frame runs between the resize and the reading,
    // so the rectangles must follow the new size at once; touching the screen's edge still counts
    // as inside.
    for (const Shape& s : {Shape{1280, 720}, Shape{800, 600}, Shape{2560, 1080}, Shape{720, 1280}, Shape{640, 360}}) {
        Screen::setSize(s.w, s.h);
        for (GameObject* g : {video.findChild("AdTitle"), video.findChild("AdCaption"), video.findChild("AdProgress"),
                              video.findChild("AdSecondsLeft"), root.findChild("Close")}) {
            const Rect rect = RectTransform::screenRectOf(*g);
            EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= s.w && rect.y + rect.height <= s.h)
                << g->name() << " at " << s.w << "x" << s.h << " leaves the screen";
        }
    }
}

// Requests that fail are answered in the next frame too, in the order they were made.
TEST_F(OfflineAds, ReportsWhatItCannotDo) {
    ads.load("u", &r);
    ads.show("u", &r);
    ads.initialize("", true, &r);
    frames(1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"f1 load failed u InitializeFailed", "f1 show failed u NotInitialized",
                                                 "f1 init failed InvalidArgument: the game id is empty"}));
    r.events.clear();
    ads.initialize("g", true, &r);
    frames(1);
    // The load of "u" failed before initialization, so nothing is ready to show. The empty id of
    // the following load leaves two spaces in its recorded line.
    ads.show("u", &r);
    ads.load("", &r);
    frames(1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"f2 init complete", "f3 show failed u NotReady",
                                                 "f3 load failed  InvalidArgument"}));
    r.events.clear();
    ads.load("u", &r);
    frames(3);
    // The load from frame 4 is answered in frame 5, so the ad is ready by now. Of two shows in the
    // same frame the first wins, and the second is refused without disturbing it.
    ads.show("u", &r);
    ads.show("u", &r);
    frames(1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"f5 loaded u", "f7 show start u", "f7 show failed u AlreadyShowing"}));
}

TEST_F(OfflineAds, AListenerThatIsGoneIsNotCalled) {
    auto gone = std::make_unique<Recorder>();
    ads.initialize("g", true, gone.get());
    ads.load("u", gone.get());
    // Destroyed with both requests still pending. Only the callbacks are dropped: the requests
    // themselves must still take effect.
    gone.reset();
    frames(5);
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_TRUE(ads.isLoaded("u"));
}

TEST_F(OfflineAds, AnAdOutlivesASceneLoadAndEndsUnknownIfItsOverlayIsDestroyed) {
    engine.scenes().registerScene(0, "A", [](Scene&) {});
    engine.scenes().registerScene(1, "B", [](Scene&) {});
    engine.scenes().loadNow("A");
    ads.initialize("g", true, &r);
    ads.load("u", &r);
    frames(4);
    ads.show("u", &r);
    frames(1);
    engine.scenes().loadNow("B");
    frames(1);
    ASSERT_TRUE(ads.overlay()) << "the ad belongs to the app, not the scene";
    // Frame 6 has run by now. The ad's end is looked for after two more frames, and it must still
    // reach the listener, as Unknown rather than Completed or Skipped, so the caller is not left
    // waiting.
    engine.destroy(ads.overlay()->gameObject());
    frames(2);
    EXPECT_EQ(r.events.back(), "f8 complete u Unknown");
}

// Counts the requests that reach it and answers none of them.
class FakeAds : public AdsService {
public:
    void initialize(const std::string&, bool, AdsInitializationListener*) override { ++calls; }
    bool isInitialized() const override { return false; }
    void load(const std::string&, AdsLoadListener*) override { ++calls; }
    void show(const std::string&, AdsShowListener*) override { ++calls; }
    int calls = 0;
};

TEST(AdsService, AnInstalledServiceTakesOver) {
    Engine e;
    FakeAds fake;
    // Installed before the first call to AdsService::current(), so the engine ends up with no
    // offline service at all.
    e.addSystem(&fake);
    AdsService::current().initialize("g", true, nullptr);
    EXPECT_EQ(fake.calls, 1);
    EXPECT_FALSE(e.system<OfflineAdsService>());
    // The fake is a local declared after the engine and is destroyed before it, so it has to be
    // taken out first or the engine would be left holding a dangling pointer.
    e.removeSystem(&fake);
}

}  // namespace engine_offline_ads_service_test
