// The online services: the connectivity check at the start of a run, the ads manager it lets
// initialise, the continue the ads manager gives, and the diagnostic display of both.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/AdsService.h"
#include "engine/services/OfflineAdsService.h"
#include "engine/services/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/hud/CrashMenuUI.h"
#include "game/online/AdsManager.h"
#include "game/online/DebugServiceTests.h"
#include "game/online/InternetReachabilityTest.h"
#include "support/RunScene.h"

namespace game_online_services_test {

using engine::NetworkReachability;
using engine::Reachability;
using game::AdsManager;
using game::InternetReachabilityTest;
using testsupport::RunScene;

// A power of two, so frame times add up without rounding and 64 frames make exactly one second.
// The frame counts around the three-second check rely on this.
constexpr double kFrame = 1.0 / 64.0;

// Pretends the device is on a network for one test, and forgets it after.
struct Network {
    // The override is global, so only one of these should be alive at a time. The destructor
    // clears it even when a failed ASSERT leaves the test early, which keeps a pretended network
    // out of the next test.
    explicit Network(NetworkReachability r) { Reachability::setOverride(r); }
    ~Network() { Reachability::clearOverride(); }
};

// A run scene as the game starts it: the main menu's checker first, then the run with its ads
// manager; the run's start asks the checker.
struct OnlineRun {
    // Member order matters here. The network and the log come before the run, so the override is
    // in force and lines are captured while the run is being built. Destruction goes the other
    // way, so the run is gone before the override is cleared.
    Network network;
    engine::Debug::Capture log;
    // Declared before the run because the options callback writes it while the run is being built.
    // If it came after the run, its initialiser would set it back to null. It stays null when the
    // run is made without a checker.
    InternetReachabilityTest* checker = nullptr;
    RunScene run;

    explicit OnlineRun(NetworkReachability r, bool withChecker = true, bool ads = true)
        : network(r), run(options(this, withChecker, ads)) {
        // The button's callback keeps a copy of this pointer instead of a reference to the local
        // variable, which is gone once the constructor returns.
        game::GameManager* manager = run.manager;
        run.continueButton->onClick.addPersistentListener([manager] { manager->ContinueADSButton(); });
        // One frame lets the run start and ask the checker, so tests receive an object whose
        // connectivity check has already been made.
        run.frames(1, kFrame);
    }
    // The cast is to a reference, so it throws std::bad_cast instead of giving null if some other
    // service is current.
    engine::OfflineAdsService& service() { return dynamic_cast<engine::OfflineAdsService&>(engine::AdsService::current()); }
    // Ends the run the way an empty tank does.
    void end() {
        // The empty tank is noticed during the next frame, so the frame is part of ending the run.
        // The run must have been built with a fuel system.
        run.fuel->fuel = 0.0f;
        run.frames(1, kFrame);
    }

private:
    // Static because it is called from the constructor's initialiser list, before the run exists.
    // It only passes the pointer on for the callback, which writes nothing but the checker.
    static RunScene::Options options(OnlineRun* self, bool withChecker, bool ads) {
        RunScene::Options o;
        o.ads = ads;
        o.carAt = {3.0f, 0.5f, 50.0f};
        o.extra = [self, withChecker](engine::Scene& s) {
            if (withChecker)
                self->checker = &s.createObject("InternetReachabilityTest").addComponent<InternetReachabilityTest>();
        };
        return o;
    }
};

// ---------------------------------------------------------------------------------------------
// The connectivity check

TEST(ConnectivityCheck, AnnouncesTheWayInInItsOrderAndOnlyWhenOnline) {
    struct Case {
        const char* name;
        NetworkReachability network;
        bool connected;
        std::vector<std::string> events;
        const char* line;  // nullptr: nothing logged
    };
    // The order of the events is part of the check and differs by network: mobile data announces
    // the internet first and the carrier second, while Wi-Fi announces itself first and the
    // internet second. Offline there is neither an event nor a log line.
    const std::vector<Case> cases = {
        {"offline", NetworkReachability::NotReachable, false, {}, nullptr},
        {"mobile data", NetworkReachability::ReachableViaCarrierDataNetwork, true, {"internet", "carrier"},
         "Connected to mobile data"},
        {"wi-fi", NetworkReachability::ReachableViaLocalAreaNetwork, true, {"wifi", "internet"},
         "Connected to Wi-Fi, Has internet Access"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network network(c.network);
        engine::Engine engine;
        engine::Debug::Capture log;
        auto& checker = engine.scenes().active().createObject("Checker").addComponent<InternetReachabilityTest>();
        std::vector<std::string> seen;
        // All three events write to one list, so comparing it with the expected one checks their
        // order, repeats and absence at once.
        checker.onInternetEnable.subscribe(nullptr, [&] { seen.push_back("internet"); });
        checker.onWifiAvailable.subscribe(nullptr, [&] { seen.push_back("wifi"); });
        checker.onCarrierAvailable.subscribe(nullptr, [&] { seen.push_back("carrier"); });
        checker.isConnected = !c.connected;  // the check writes it either way
        // Called directly and without a frame, so the events and the log line can only come from
        // this one check.
        checker.CheckInternetConnection();
        EXPECT_EQ(checker.isConnected, c.connected);
        EXPECT_EQ(seen, c.events);
        EXPECT_EQ(log.lines().size(), c.line ? 1u : 0u);
        if (c.line) { EXPECT_TRUE(log.contains(c.line)); }
    }
}

TEST(ConnectivityCheck, SurvivesLoadsAndASecondOneGivesWay) {
    engine::Engine engine;
    auto& first = engine.scenes().active().createObject("Checker").addComponent<InternetReachabilityTest>();
    EXPECT_EQ(InternetReachabilityTest::Instance, &first);
    EXPECT_EQ(first.timer, 0.0f);
    EXPECT_EQ(first.timerMax, 10.0f);
    EXPECT_FALSE(first.isConnected);
    // Ten visits stand for coming back to a scene that brings its own checker each time. The first
    // one must stay the instance throughout.
    for (int visit = 0; visit < 10; ++visit)
        engine.scenes().active().createObject("Checker").addComponent<InternetReachabilityTest>();
    // The surplus checkers are counted only after a frame, which gives their removal time to take
    // effect.
    engine.frame(kFrame);
    EXPECT_EQ(InternetReachabilityTest::Instance, &first);
    EXPECT_EQ(engine::GameObject::findObjectsOfType<InternetReachabilityTest>().size(), 1u);
    EXPECT_EQ(first.gameObject().scene(), &engine::SceneManager::persistentScene()) << "marked to survive scene loads";
    // Destroying the survivor has to clear the static pointer as well, otherwise later users would
    // reach a checker that no longer exists.
    engine.destroy(first.gameObject());
    engine.frame(kFrame);
    EXPECT_EQ(InternetReachabilityTest::Instance, nullptr) << "never left dangling";
}

TEST(ConnectivityCheck, GoingOnlineMidRunChangesNothingUntilTheNextRun) {
    OnlineRun on(NetworkReachability::NotReachable);
    EXPECT_FALSE(on.checker->isConnected);
    // Replaces the override the fixture set, whose destructor still clears it. The checker already
    // gave its answer at the start of the run and must not change it during the second that
    // follows.
    Reachability::setOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    on.run.frames(64, kFrame);
    EXPECT_FALSE(on.run.ads->adsInitialized);
    EXPECT_FALSE(on.checker->isConnected);
}

// ---------------------------------------------------------------------------------------------
// The ads manager

TEST(AdsManagerTest, StartsFromItsDefaultsAndInitialisesOnceARunFindsInternet) {
    struct Case {
        const char* name;
        NetworkReachability network;
        bool initialised;
    };
    for (const Case& c : {Case{"offline", NetworkReachability::NotReachable, false},
                          Case{"mobile data", NetworkReachability::ReachableViaCarrierDataNetwork, true},
                          Case{"wi-fi", NetworkReachability::ReachableViaLocalAreaNetwork, true}}) {
        SCOPED_TRACE(c.name);
        OnlineRun on(c.network);
        AdsManager& ads = *on.run.ads;
        EXPECT_TRUE(ads.testMode);
        // The flag and the ids are set by the run's first frame, inside the fixture's constructor.
        // The service itself is asked only after two more frames, because its answer comes later
        // than the manager's flag.
        EXPECT_EQ(ads.adsInitialized, c.initialised) << "at once, before the service answers";
        EXPECT_EQ(ads.gameId, c.initialised ? "test-game" : "");
        EXPECT_EQ(ads.currentAdUnitId, c.initialised ? "test-rewarded" : "");
        on.run.frames(2, kFrame);
        EXPECT_EQ(on.service().isInitialized(), c.initialised);
        // Expected in the offline row too, so the test mode reaches the service without waiting
        // for an initialisation.
        EXPECT_EQ(on.service().testMode(), true);
        EXPECT_EQ(on.log.count("Ads initialization complete."), c.initialised ? 1u : 0u);
    }
}

TEST(AdsManagerTest, ASecondManagerRemovesItsWholeObjectAndTheServiceStartsOnce) {
    Network network(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Debug::Capture log;
    engine::GameObject* second = nullptr;
    int announced = 0;
    RunScene::Options o;
    o.ads = true;
    // Puts a second manager into the same scene, so both compete for the one instance. The checker
    // is added here too, since this test builds its run without the fixture.
    o.extra = [&](engine::Scene& s) {
        s.createObject("InternetReachabilityTest").addComponent<InternetReachabilityTest>();
        second = &s.createObject("AdsManager (2)");
        second->addComponent<AdsManager>();
    };
    // Subscribed while the run is being configured, before its first frame can make the
    // announcement. A later subscription would miss it and count 0.
    o.configure = [&](RunScene& r) { r.ads->OnAdsInitialised.subscribe(nullptr, [&] { ++announced; }); };
    RunScene run(o);
    run.frames(3, kFrame);
    // The lookup is by object name, so it would still find the object if only the surplus
    // component had been removed.
    EXPECT_EQ(engine::GameObject::find("AdsManager (2)"), nullptr);
    EXPECT_EQ(AdsManager::Instance, run.ads);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(log.count("Ads initialization complete."), 1u);
    // One listener means that the removed manager left nothing on the checker. A leftover would be
    // called at the next check and could start the service again.
    EXPECT_EQ(InternetReachabilityTest::Instance->onInternetEnable.count(), 1u);
}

TEST(AdsManagerTest, EnablingOrDisablingForgetsTheInitialisation) {
    OnlineRun on(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(on.run.ads->adsInitialized);
    on.run.ads->setEnabled(false);
    EXPECT_FALSE(on.run.ads->adsInitialized);
    // Set back by hand, because disabling has just cleared it. Without this the last check would
    // pass even if enabling did nothing.
    on.run.ads->adsInitialized = true;
    on.run.ads->setEnabled(true);
    EXPECT_FALSE(on.run.ads->adsInitialized);
}

TEST(AdsManagerTest, TheContinueIsGivenAtThePressOncePerSceneAndTheAdPlays) {
    OnlineRun on(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Any value below full would do: it makes the refill to 100 visible, which an undamaged car
    // would not show.
    on.run.collision->healthAmount = 35;
    on.end();
    ASSERT_TRUE(on.run.manager->gameHasEnded);
    // No frame runs between this press and the checks below. The continue is therefore given
    // inside the call, before an ad has loaded or been shown.
    on.run.manager->ContinueADSButton();
    EXPECT_FALSE(on.run.manager->gameHasEnded);
    EXPECT_TRUE(on.run.manager->gameIsResumed);
    EXPECT_EQ(on.run.collision->healthAmount, 100);
    EXPECT_EQ(on.run.ads->gameManager, on.run.manager);
    EXPECT_EQ(on.run.ads->continuesGiven(), 1);
    EXPECT_EQ(on.log.count("Add is finished"), 1u);
    EXPECT_FALSE(on.run.continueButton->interactable());
    on.run.frames(64, kFrame);  // loaded, then shown on its overlay
    EXPECT_TRUE(on.service().showing());
    EXPECT_EQ(on.service().showsStarted(), 1);

    // A second end in the same scene, to show that the continue has been used up.
    on.end();
    // Two seconds for the crash menu's delay, plus eight frames to spare.
    on.run.frames(64 * 2 + 8, kFrame);  // the crash menu is up again
    EXPECT_FALSE(on.run.continueButton->press()) << "used up";
    EXPECT_TRUE(on.run.manager->gameHasEnded);
    // Four more seconds take the run well past the close check, which comes three seconds after
    // the press, so a second continue from it would have shown up by now.
    on.run.frames(64 * 4, kFrame);
    EXPECT_EQ(on.run.ads->continuesGiven(), 1);
    EXPECT_EQ(on.log.count("Add is finished"), 1u) << "the overlay's own close button is not on layer 0";
    EXPECT_EQ(on.log.count("Showing ADS"), 1u);
}

TEST(AdsManagerTest, TheCloseCheckThreeSecondsLaterPressesALayerZeroCloseButtonAndGivesItAgain) {
    struct Case {
        const char* name;
        bool button;
        int layer;
        bool active;
        int given;  // continues after the check
    };
    // Only an active button on layer 0 is pressed by the check, and that press gives the continue
    // again: one from the player plus one from the check makes 2. In the other rows the count
    // stays at 1.
    const std::vector<Case> cases = {
        {"no close button", false, 0, true, 1},
        {"a close button on layer 0", true, 0, true, 2},
        {"a close button on the UI layer", true, engine::LayerMask::UI, true, 1},
        {"an inactive close button", true, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineRun on(NetworkReachability::ReachableViaCarrierDataNetwork);
        int pressed = 0;
        if (c.button) {
            engine::GameObject& close = on.run.engine.scenes().active().createObject("Close");
            close.setLayer(c.layer);
            close.addComponent<engine::Button>().onClick.addPersistentListener([&] { ++pressed; });
            close.setActive(c.active);
        }
        on.end();
        on.run.manager->ContinueADSButton();
        // Four seconds of frames would be enough for the check if it ran on real time. With game
        // time standing still the count has to stay at 1. The scale is global, and as the check in
        // between is an EXPECT, the line that restores it is reached even on a failure.
        engine::Time::setTimeScale(0.0f);  // a pause holds the check
        on.run.frames(64 * 4, kFrame);
        EXPECT_EQ(on.run.ads->continuesGiven(), 1);
        engine::Time::setTimeScale(1.0f);
        // 190 frames are two short of three seconds, and the next two frames complete the 192. The
        // four paused seconds must not count towards them.
        on.run.frames(64 * 3 - 2, kFrame);
        EXPECT_EQ(on.run.ads->continuesGiven(), 1) << "not before 3 s of game time";
        on.run.frames(2, kFrame);
        EXPECT_EQ(on.run.ads->continuesGiven(), c.given);
        // The first continue came from the manager's own call, so each further one must match
        // exactly one press of the close button.
        EXPECT_EQ(pressed, c.given - 1);
        EXPECT_EQ(on.log.count("Add is finished"), static_cast<size_t>(c.given));
    }
}

TEST(AdsManagerTest, EachFailureOfTheServiceIsOneLogLineWithItsKind) {
    OnlineRun on(NetworkReachability::ReachableViaLocalAreaNetwork);
    AdsManager& ads = *on.run.ads;
    struct Case {
        const char* name;
        void (*fail)(AdsManager&);
        const char* line;
    };
    // The load and show rows pass the id "other" but expect test-rewarded in the text: the line
    // names the manager's current ad unit and not the one reported by the service.
    const std::vector<Case> cases = {
        {"initialisation", [](AdsManager& a) { a.onInitializationFailed(engine::AdsInitializationError::AdBlockerDetected, "blocked"); },
         "Ads initialization failed: AdBlockerDetected - blocked"},
        {"load", [](AdsManager& a) { a.onAdFailedToLoad("other", engine::AdsLoadError::NoFill, "no ad"); },
         "Error showing Ad Unit test-rewarded: NoFill - no ad"},
        {"show", [](AdsManager& a) { a.onShowFailure("other", engine::AdsShowError::VideoPlayerError, "broken"); },
         "Error showing Ad Unit test-rewarded: VideoPlayerError - broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each row, because the start of the run and the earlier rows have
        // already written lines.
        const size_t before = on.log.lines().size();
        c.fail(ads);
        // An ASSERT, so that the last line is compared only when exactly one was added and it is
        // sure to belong to this failure.
        ASSERT_EQ(on.log.lines().size(), before + 1);
        EXPECT_EQ(on.log.lines().back().text, c.line);
        EXPECT_TRUE(ads.adsInitialized) << "a failure does not take the continue back";
    }
}

TEST(AdsManagerTest, EmptyIdsAreALoggedErrorAndTheContinueStillWorks) {
    Network network(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Debug::Capture log;
    RunScene::Options o;
    o.ads = true;
    o.extra = [](engine::Scene& s) { s.createObject("InternetReachabilityTest").addComponent<InternetReachabilityTest>(); };
    // The ids are emptied before the first frame, so the manager starts without them and the
    // initialisation is asked for with an empty game id.
    o.configure = [](RunScene& r) {
        r.ads->androidGameID.clear();
        r.ads->androidADUnitID.clear();
    };
    RunScene run(o);
    run.frames(2, kFrame);
    // The first two lines are the manager's own warnings. The third carries the service's refusal,
    // so the request is still sent and its failure is reported like any other.
    EXPECT_TRUE(log.contains("AdsManager: no game id; the ads service will not initialise"));
    EXPECT_TRUE(log.contains("AdsManager: no ad unit id; no ad will load"));
    EXPECT_TRUE(log.contains("Ads initialization failed: InvalidArgument - the game id is empty"));
    run.fuel->fuel = 0.0f;
    run.frames(1, kFrame);
    // The continue must not depend on an ad that can load. It is counted as given even though the
    // load is then refused.
    run.manager->ContinueADSButton();
    run.frames(8, kFrame);
    EXPECT_EQ(run.ads->continuesGiven(), 1);
    // The gap before the colon is where the ad unit id would stand.
    EXPECT_TRUE(log.contains("Error showing Ad Unit : InvalidArgument - the ad unit id is empty"));
}

// ---------------------------------------------------------------------------------------------
// What goes wrong without one of them, and after a scene is gone

TEST(OnlineFaults, ARunWithoutACheckerStartsAndAContinueWithoutAdsIsKept) {
    struct Case {
        const char* name;
        bool checker;
        bool ads;
    };
    // Each row leaves out one side only, and the network is reachable in both, so being offline
    // cannot explain the result.
    for (const Case& c : {Case{"no checker", false, true}, Case{"no ads manager", true, false}}) {
        SCOPED_TRACE(c.name);
        OnlineRun on(NetworkReachability::ReachableViaLocalAreaNetwork, c.checker, c.ads);
        // A missing checker must not switch the manager off. The test stops here if it did, since
        // the steps below need a running manager.
        ASSERT_TRUE(on.run.manager->enabled());
        on.end();
        on.run.manager->ContinueADSButton();
        if (c.ads) {
            EXPECT_FALSE(on.run.ads->adsInitialized) << "no check, no ads";
        } else {
            // Without an ads manager the press changes nothing: the run stays ended and the button
            // can still be pressed, so the continue is not lost.
            EXPECT_TRUE(on.run.manager->gameHasEnded) << "nothing can give it, so it is not used";
            EXPECT_TRUE(on.run.continueButton->interactable());
        }
    }
}

TEST(OnlineFaults, ASceneThatIsGoneLeavesNoCallbackOnTheSurvivingChecker) {
    Network network(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Engine engine;
    auto& checker = engine.scenes().active().createObject("Checker").addComponent<InternetReachabilityTest>();
    engine.frame(kFrame);
    // Three rounds show that nothing builds up. If one round left a callback behind, the next
    // would count 2 listeners instead of 1.
    for (int scene = 0; scene < 3; ++scene) {
        engine::Scene& s = engine.scenes().active();
        // The ids are filled in before construction is closed and the frame below runs, so the
        // manager does not start with empty ones.
        engine.beginConstruction();
        auto& ads = s.createObject("AdsManager").addComponent<AdsManager>();
        ads.androidGameID = "g";
        ads.androidADUnitID = "u";
        s.createObject("DebugServiceTests").addComponent<game::DebugServiceTests>();
        engine.endConstruction();
        engine.frame(kFrame);
        EXPECT_EQ(checker.onInternetEnable.count(), 1u);
        engine.destroy(ads.gameObject());
        engine.destroy(*engine::GameObject::find("DebugServiceTests"));
        // Destroyed objects get a frame to leave before the listeners are counted.
        engine.frame(kFrame);
        EXPECT_EQ(checker.onInternetEnable.count(), 0u);
        EXPECT_EQ(checker.onWifiAvailable.count(), 0u);
        EXPECT_EQ(AdsManager::Instance, nullptr);
        // With the network reachable this raises the events, so a callback left behind would be
        // called on a destroyed object here.
        checker.CheckInternetConnection();  // reaches nobody
    }
}

// ---------------------------------------------------------------------------------------------
// The diagnostic display and the crash menu's continue

TEST(OnlineDisplay, TheLabelsTellTheWayInAndTheInitialisation) {
    struct Case {
        const char* name;
        NetworkReachability network;
        const char* internet;
        const char* ads;
    };
    for (const Case& c : {Case{"offline", NetworkReachability::NotReachable, "-", "-"},
                          Case{"mobile data", NetworkReachability::ReachableViaCarrierDataNetwork,
                               "Carrier has been Connected", "ADS has been Initialized"},
                          Case{"wi-fi", NetworkReachability::ReachableViaLocalAreaNetwork, "Wifi has been Connected",
                               "ADS has been Initialized"}}) {
        SCOPED_TRACE(c.name);
        Network network(c.network);
        RunScene::Options o;
        o.ads = true;
        o.extra = [](engine::Scene& s) {
            s.createObject("InternetReachabilityTest").addComponent<InternetReachabilityTest>();
            auto& d = s.createObject("DebugServiceTests").addComponent<game::DebugServiceTests>();
            d.internetStatus = &s.createObject("InternetStatus").addComponent<engine::Text>();
            d.AdsStatus = &s.createObject("AdsStatus").addComponent<engine::Text>();
            // The dash marks a label nobody has written to. The offline row expects it unchanged,
            // which tells "nothing announced" apart from a text that was set.
            d.internetStatus->setText("-");
            d.AdsStatus->setText("-");
        };
        RunScene run(o);
        run.frames(1, kFrame);
        // Found again by name, because the display that holds the label pointers was local to the
        // callback that built the scene.
        EXPECT_EQ(engine::GameObject::find("InternetStatus")->getComponent<engine::Text>()->text(), c.internet);
        EXPECT_EQ(engine::GameObject::find("AdsStatus")->getComponent<engine::Text>()->text(), c.ads);
    }
}

TEST(OnlineDisplay, TheCrashMenuOffersTheContinueOnlyWhileTheAdsAreUpAndUnused) {
    struct Case {
        const char* name;
        NetworkReachability network;
        bool ads;
        bool shownFirst;
    };
    // The button needs both a reachable network and an ads manager. The first and last rows each
    // take one of these away.
    for (const Case& c : {Case{"offline", NetworkReachability::NotReachable, true, false},
                          Case{"online", NetworkReachability::ReachableViaLocalAreaNetwork, true, true},
                          Case{"online, no ads manager", NetworkReachability::ReachableViaLocalAreaNetwork, false, false}}) {
        SCOPED_TRACE(c.name);
        OnlineRun on(c.network, true, c.ads);
        on.end();
        // The menu opens two seconds after the end, and eight more frames make sure it is up
        // before the button is looked at.
        on.run.frames(64 * 2 + 8, kFrame);
        ASSERT_TRUE(on.run.crashMenu->gameObject().activeSelf());
        EXPECT_EQ(on.run.continueButton->gameObject().activeSelf(), c.shownFirst);
        // Where no continue was offered there is none to use up, so the second half applies to the
        // online row alone.
        if (!c.shownFirst) continue;
        on.run.manager->ContinueADSButton();
        // Five seconds let the ad and the three-second close check run out before the run is ended
        // again, so neither can still affect the second menu.
        on.run.frames(64 * 5, kFrame);
        on.end();
        on.run.frames(64 * 2 + 8, kFrame);
        ASSERT_TRUE(on.run.crashMenu->gameObject().activeSelf());
        EXPECT_FALSE(on.run.continueButton->gameObject().activeSelf()) << "one continue a scene";
    }
}

}  // namespace game_online_services_test
