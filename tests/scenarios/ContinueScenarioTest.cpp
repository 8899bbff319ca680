// The rewarded continue in the forest map, headless and started as the game starts: the main
// menu's checker and save data first, then the run, on a pretended network.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/ui/ServiceStatusCanvas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/AdsService.h"
#include "engine/services/OfflineAdsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/hud/CrashMenuUI.h"
#include "game/online/AdsManager.h"
#include "game/online/InternetReachabilityTest.h"
#include "game/scoring/TimeAttackManager.h"
#include "support/DriveRig.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace scenarios_continue_scenario_test {

using testsupport::DriveRig;

// The button has to exist, be active along with its parents and accept clicks. The closed menu
// therefore counts as no offer, but CrashMenuUI::Instance itself must be there, as it is used
// without a check.
bool continueOffered() {
    const engine::Button* b = game::CrashMenuUI::Instance->continueADSButton;
    return b && b->gameObject().activeInHierarchy() && b->interactable();
}

// Lets the time-attack clock run out with the car held still, then waits for the crash menu.
void endAndOpenTheMenu(DriveRig& rig) {
    // Counts from the present time, since a test may call this again late in its run. The 40 s
    // bound turns a run that does not end into a failed check instead of an endless loop.
    const double limit = rig.time() + 40.0;
    while (!game::GameManager::Instance->gameHasEnded && rig.time() < limit) rig.frames(1);
    // A failure here leaves just this helper; the calling test carries on with its own checks.
    ASSERT_TRUE(game::GameManager::Instance->gameHasEnded);
    // The menu opens 2 s after the end, so 2.1 s is just past it.
    rig.seconds(2.1);
    ASSERT_TRUE(game::CrashMenuUI::Instance->gameObject().activeInHierarchy());
}

DriveRig::Options timeAttackOn(const char* network) {
    DriveRig::Options o;
    // Time attack ends on its own when the clock runs out, so the tests need no crash to reach the
    // menu.
    o.run.mode = "time-attack";
    o.network = network;
    return o;
}

TEST(ContinueScenario, OnWifiTheCrashMenusContinueGivesTheRunBackOnce) {
    DriveRig rig(timeAttackOn("wifi"));
    // The singletons are asserted before they are used, because a null one would crash the test
    // program instead of failing one test.
    ASSERT_TRUE(game::InternetReachabilityTest::Instance);
    EXPECT_TRUE(game::InternetReachabilityTest::Instance->isConnected);
    ASSERT_TRUE(game::AdsManager::Instance);
    EXPECT_TRUE(game::AdsManager::Instance->adsInitialized);
    rig.gas(1.0f);
    rig.seconds(3.0);
    rig.gas(0.0f);
    rig.steer(1.0f);  // off the centre line, so the reset has somewhere to bring it back from
    rig.seconds(1.0);
    rig.steer(0.0f);
    endAndOpenTheMenu(rig);
    EXPECT_TRUE(continueOffered());

    // The continue goes on in the same scene, so this reference holds for the whole test, second
    // end included.
    game::GameManager& run = *game::GameManager::Instance;
    // No frame passes between this click and the checks up to the next wait, so the click itself
    // must restore health, fuel and clock, close the menu and hold the car.
    ASSERT_TRUE(engine::EventSystem::current().click("CrashMenu/ContinueButton"));
    EXPECT_FALSE(run.gameHasEnded);
    EXPECT_TRUE(run.gameIsResumed);
    EXPECT_EQ(game::PlayerCollision::Instance->healthAmount, 100);
    EXPECT_FLOAT_EQ(game::PlayerCarFuelSystem::Instance->fuel, game::PlayerCarFuelSystem::Instance->fuelMax);
    // The continue grants 20 s on the clock, well inside the 40 s that endAndOpenTheMenu allows
    // for the second end.
    EXPECT_FLOAT_EQ(game::TimeAttackManager::Instance->timer, 20.0f);
    EXPECT_FALSE(game::CrashMenuUI::Instance->gameObject().activeInHierarchy());
    EXPECT_TRUE(rig.body().isKinematic()) << "held by the new countdown";
    EXPECT_EQ(game::AdsManager::Instance->continuesGiven(), 1);

    rig.seconds(1.5);  // the ad is on, the car set back
    // The offline service can tell whether an ad is on and how many were started. The cast to a
    // reference throws if another service is in place, which fails the test.
    auto& ads = dynamic_cast<engine::OfflineAdsService&>(engine::AdsService::current());
    EXPECT_TRUE(ads.showing());
    // Back on the centre line within 5 cm and upright, after the steering above took the car
    // aside.
    EXPECT_NEAR(rig.position().x, 0.0f, 0.05f);
    EXPECT_NEAR(rig.up().y, 1.0f, 1e-3f);
    // 1.5 + 3.0 = 4.5 s after the continue, half a second past the 4 s hold.
    rig.seconds(3.0);
    EXPECT_FALSE(rig.body().isKinematic()) << "free 4 s after the continue";
    // Now 6.0 s after the continue, while the ad needs 0.5 + 5 = 5.5 s to load and play out.
    rig.seconds(1.5);  // loaded in 0.5 s, played for 5
    EXPECT_FALSE(ads.showing()) << "the ad played out";
    EXPECT_EQ(ads.showsStarted(), 1);

    endAndOpenTheMenu(rig);
    EXPECT_FALSE(continueOffered()) << "one continue a scene";
    // The click must report that it pressed nothing, and the two checks after it show that neither
    // the run nor the count changed.
    EXPECT_FALSE(engine::EventSystem::current().click("CrashMenu/ContinueButton"));
    EXPECT_TRUE(run.gameHasEnded);
    EXPECT_EQ(game::AdsManager::Instance->continuesGiven(), 1);
}

TEST(ContinueScenario, AContinuePressedDuringTheFadeToTheMainMenuIsRefused) {
    DriveRig rig(timeAttackOn("wifi"));
    endAndOpenTheMenu(rig);
    ASSERT_TRUE(continueOffered());
    ASSERT_TRUE(engine::EventSystem::current().click("CrashMenu/MainMenuButton"));
    // Partway into the fade, while the crash menu's scene is still the active one.
    rig.seconds(0.3);
    // The result of the click is left unread: what counts is that the run stays over and no
    // continue is counted, whether or not the button took the press.
    engine::EventSystem::current().click("CrashMenu/ContinueButton");
    EXPECT_TRUE(game::GameManager::Instance->gameHasEnded) << "the run stays over";
    EXPECT_EQ(game::AdsManager::Instance->continuesGiven(), 0);
    // 0.9 s after the press the menu scene must be active; a continue that got through could have
    // broken off the load.
    rig.seconds(0.6);
    EXPECT_EQ(engine::SceneManager::activeScene().name(), "MainMenuScene") << "the fade still loads";
}

// Endless, the tank runs dry: the continue fills it and the run goes on; the second dry tank offers
// none. Restart builds the scene again, and with it a fresh continue answered by the new scene's
// ads manager alone.
TEST(ContinueScenario, AfterAFuelEndTheContinueFillsTheTankAndARestartBringsAFreshOne) {
    DriveRig::Options o;
    o.network = "wifi";
    DriveRig rig(o);
    const auto runDry = [&rig] {
        // Nearly empty instead of zero, so the tank runs dry through the ordinary fuel use and
        // well within the helper's time limit.
        game::PlayerCarFuelSystem::Instance->fuel = 0.2f;
        endAndOpenTheMenu(rig);
    };
    runDry();
    ASSERT_TRUE(continueOffered());
    ASSERT_TRUE(engine::EventSystem::current().click("CrashMenu/ContinueButton"));
    EXPECT_TRUE(game::GameManager::Instance->gameIsResumed);
    EXPECT_FLOAT_EQ(game::PlayerCarFuelSystem::Instance->fuel, game::PlayerCarFuelSystem::Instance->fuelMax);
    // Five seconds go past the 4 s hold of the new countdown, so the car is free again when the
    // run is checked.
    rig.seconds(5.0);
    EXPECT_FALSE(game::GameManager::Instance->gameHasEnded) << "a full tank lasts";
    runDry();
    EXPECT_FALSE(continueOffered());

    ASSERT_TRUE(engine::EventSystem::current().click("CrashMenu/RestartButton"));
    // Two frames let the restart load the scene and start its objects. The instances are read
    // afresh after this, since those of the old scene are gone.
    rig.frames(2);
    ASSERT_TRUE(game::AdsManager::Instance);
    EXPECT_EQ(game::AdsManager::Instance->continuesGiven(), 0);
    // The checker outlives the scene, so an old ads manager still listening would make this 2 and
    // answer for a scene that no longer exists.
    EXPECT_EQ(game::InternetReachabilityTest::Instance->onInternetEnable.count(), 1u);
    EXPECT_TRUE(game::AdsManager::Instance->adsInitialized);
    // The rebuilt scene has its own countdown, which must be over before the tank is drained.
    ASSERT_TRUE(rig.untilLive());
    runDry();
    ASSERT_TRUE(continueOffered()) << "a restarted scene has its own continue";
    ASSERT_TRUE(engine::EventSystem::current().click("CrashMenu/ContinueButton"));
    EXPECT_TRUE(game::GameManager::Instance->gameIsResumed);
    EXPECT_EQ(game::AdsManager::Instance->continuesGiven(), 1);
}

TEST(ContinueScenario, OfflineTheContinueNeverShows) {
    DriveRig rig(timeAttackOn("none"));
    // Without a connection the ads are not initialized, so there is nothing to pay for a continue
    // with; the run still ends and the menu still opens.
    EXPECT_FALSE(game::InternetReachabilityTest::Instance->isConnected);
    EXPECT_FALSE(game::AdsManager::Instance->adsInitialized);
    endAndOpenTheMenu(rig);
    EXPECT_FALSE(continueOffered());
    EXPECT_FALSE(engine::EventSystem::current().click("CrashMenu/ContinueButton"));
}

TEST(ContinueScenario, TenVisitsToTheMenuLeaveOneChecker) {
    DriveRig rig(timeAttackOn("carrier"));
    // Kept to compare by address at the end: the checker made first must be the one that survives.
    game::InternetReachabilityTest* first = game::InternetReachabilityTest::Instance;
    for (int visit = 0; visit < 10; ++visit) {
        // Scene 0 is the main menu, where a further checker could be made at each visit. One frame
        // after each load lets the scene's objects start.
        rig.engine().scenes().loadNow(0);
        rig.frames(1);
        rig.engine().scenes().loadNow("ForestScene");
        rig.frames(1);
    }
    EXPECT_EQ(engine::GameObject::findObjectsOfType<game::InternetReachabilityTest>().size(), 1u);
    EXPECT_EQ(game::InternetReachabilityTest::Instance, first);
    // With the first scene, eleven ads managers have been made; each must stop listening when its
    // scene goes, or the count would grow up to 11.
    EXPECT_EQ(first->onInternetEnable.count(), 1u) << "only the live scene's ads manager";
    EXPECT_TRUE(game::AdsManager::Instance->adsInitialized);
}

TEST(ContinueScenario, TheServicesDisplayIsThereHiddenUnlessAskedFor) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "--debug-overlay" : "plain");
        // The switch is static and must be set before the rig builds the scene. It is cleared
        // right after that, ahead of the checks, so a failure below cannot leave it on for later
        // tests.
        content::ServiceStatusCanvas::shown = shown;
        DriveRig rig(timeAttackOn("wifi"));
        content::ServiceStatusCanvas::shown = false;
        engine::GameObject* internet = engine::GameObject::find("InternetStatus");
        EXPECT_EQ(internet != nullptr, shown);
        // In the plain round the display is not there, so there is no text to read.
        if (!internet) continue;
        EXPECT_EQ(internet->getComponent<engine::Text>()->text(), "Wifi has been Connected");
        EXPECT_EQ(engine::GameObject::find("AdsStatus")->getComponent<engine::Text>()->text(),
                  "ADS has been Initialized");
    }
}

TEST(ContinueScenario, TheRunReportTellsTheAdsAndTheConnection) {
    testsupport::TempDataDir data;
    // Starts with a space because it is joined directly to the network's name; the quotes keep a
    // path with spaces in one piece.
    const std::string dir = " --data-dir '" + data.path().string() + "'";
    for (const char* network : {"wifi", "none"}) {
        SCOPED_TRACE(network);
        // Runs the real program as a command. The report named "-" goes to standard output, which
        // is parsed below.
        const auto sim = testsupport::runOvertake(std::string("sim --scene ForestScene --seconds 2 --report - --network ") +
                                                  network + dir);
        ASSERT_EQ(sim.status, 0) << sim.err;
        const auto r = nlohmann::json::parse(sim.out);
        const bool online = std::string(network) == "wifi";
        EXPECT_EQ(r["isConnected"], online);
        ASSERT_TRUE(r.contains("ads"));
        EXPECT_EQ(r["ads"]["adsInitialized"], online);
        EXPECT_EQ(r["ads"]["overlayShown"], 0);
        // A run of two seconds has not reached a crash menu, so no continue can have been used.
        EXPECT_EQ(r["ads"]["continuesUsed"], 0);
    }
}

}  // namespace scenarios_continue_scenario_test
