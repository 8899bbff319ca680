// The front end from app start, headless, walked by keys and clicks the way a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/GameBoot.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Animation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/SelectedCarPlay.h"
#include "game/hud/CrashMenuUI.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "support/FrontEnd.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

#include <nlohmann/json.hpp>

namespace scenarios_front_end_walk_test {

using testsupport::FrontEnd;

TEST(FrontEndWalk, FromTheTitleToTheShowroomByKeysAndBackByEscape) {
    FrontEnd fe;
    EXPECT_EQ(engine::SceneManager::activeScene().name(), "MainMenuScene");
    EXPECT_TRUE(fe.shown("TitleButton"));
    EXPECT_FALSE(fe.shown("MainMenu"));
    fe.key("return");  // the title is the only button: Enter taps it
    EXPECT_TRUE(fe.shown("MainMenu"));
    EXPECT_TRUE(fe.shown("Balance"));
    EXPECT_FALSE(fe.shown("TitleButton"));

    // Down to Options and in, then back out by Escape.
    fe.key("down");
    EXPECT_EQ(fe.focused(), "PlayButton");
    fe.key("down");
    EXPECT_EQ(fe.focused(), "OptionButton");
    fe.key("return");
    EXPECT_TRUE(fe.shown("OptionsMenuUI"));
    fe.key("escape");
    EXPECT_FALSE(fe.shown("OptionsMenuUI"));
    EXPECT_TRUE(fe.shown("MainMenu"));

    // Play: the showroom, the camera on its way; Escape comes back to the menu.
    ASSERT_TRUE(engine::EventSystem::current().click("PlayButton"));
    fe.seconds(0.1);
    EXPECT_TRUE(fe.shown("CarSelectionMenu"));
    EXPECT_FALSE(fe.shown("MapDisplayMenu")) << "the map screen waits for the showroom's Next";
    fe.seconds(3.0);
    const engine::GameObject* container = engine::GameObject::find("CarContainer");
    ASSERT_TRUE(container);
    const engine::GameObject* cam = engine::GameObject::findWithTag("MainCamera");
    EXPECT_LT(glm::distance(cam->transform().position(), container->transform().position()), 12.0f)
        << "the camera has glided to the turntable";
    fe.key("escape");
    EXPECT_FALSE(fe.shown("CarSelectionMenu"));
    EXPECT_TRUE(fe.shown("MainMenu"));
}

// Back from the showroom before the camera has arrived there, and Play again before it is home:
// each time the camera reaches the view it was last sent to and idles again, never held between.
TEST(FrontEndWalk, BackAndPlayAgainMidGlideStillBringTheCameraToItsView) {
    FrontEnd fe;
    fe.key("return");
    const engine::GameObject* cam = engine::GameObject::findWithTag("MainCamera");
    const engine::GameObject* turntable = engine::GameObject::find("CarContainer");
    ASSERT_TRUE(cam && turntable);
    const auto* animator = cam->getComponent<engine::Animation>();
    ASSERT_TRUE(animator);
    const glm::vec3 home = cam->transform().position();
    const float homeToTurntable = glm::distance(home, turntable->transform().position());

    fe.click("PlayButton");
    fe.key("escape");
    ASSERT_TRUE(fe.shown("MainMenu"));
    fe.seconds(8.0);  // a glide takes some 5 s
    EXPECT_TRUE(animator->enabled()) << "the idle sway is back";
    // The sway drifts a few metres along the verge, far from the turntable.
    EXPECT_LT(glm::distance(cam->transform().position(), home), 6.0f) << "home, not between the views";
    EXPECT_GT(glm::distance(cam->transform().position(), turntable->transform().position()), 0.75f * homeToTurntable);

    fe.click("PlayButton");
    fe.key("escape");
    fe.click("PlayButton");
    fe.seconds(8.0);
    EXPECT_TRUE(animator->enabled());
    EXPECT_LT(glm::distance(cam->transform().position(), turntable->transform().position()), 12.0f);
    EXPECT_LT(12.0f, homeToTurntable) << "the two views are far enough apart to tell";
}

TEST(FrontEndWalk, TrafficPassesBothWaysBehindTheTitle) {
    FrontEnd fe;
    fe.seconds(12.0);
    int ahead = 0, oncoming = 0;
    for (engine::GameObject* car : engine::GameObject::findGameObjectsWithTag("TrafficCar")) {
        if (car->transform().position().x > 0) ++ahead;
        else ++oncoming;
    }
    EXPECT_GT(ahead, 0);
    EXPECT_GT(oncoming, 0);
}

// The whole way round, as a player goes: title, menu, buy and choose car 1, a time-attack run on a
// two-way road at night, its end and results, and back to the title with the money it paid. The
// save file agrees at every step.
TEST(FrontEndWalk, BuyACarRunTimeAttackAtNightAndComeBackWithTheMoney) {
    FrontEnd fe;
    game::SaveManager* save = game::SaveManager::Instance;
    ASSERT_TRUE(save);
    save->money = 2500;
    save->Save();

    fe.key("return");
    EXPECT_EQ(fe.text("Balance"), "Balance 2500$");
    fe.click("PlayButton");
    fe.click("CarNextButton");
    EXPECT_TRUE(fe.shown("BuyCarButton"));
    EXPECT_FALSE(fe.shown("NextButton")) << "car 1 is locked";
    EXPECT_EQ(fe.saved()["currentCarIndex"], 1) << "a car shown is the chosen car";
    fe.click("BuyCarButton");
    nlohmann::json file = fe.saved();
    EXPECT_EQ(file["money"], 500);
    EXPECT_EQ(file["carsUnlocked"][1], true);
    EXPECT_EQ(fe.text("Balance"), "Balance 500$");
    EXPECT_TRUE(fe.shown("NextButton"));

    fe.click("NextButton");
    EXPECT_TRUE(fe.shown("MapDisplayMenu"));
    fe.click("ModeNextButton");
    fe.click("ConditionNextButton");
    fe.click("DayTimeNextButton");
    file = fe.saved();
    EXPECT_EQ(file["currentConditionIndex"], 1);
    EXPECT_EQ(file["currentDayTimeIndex"], 1);
    EXPECT_EQ(file["currentMapIndex"], 0);
    EXPECT_EQ(save->currentGameModeIndex, 1) << "the mode lives in memory only";

    fe.click("MapPlayButton");
    fe.click("MapBackButton");
    EXPECT_TRUE(fe.shown("MapDisplayMenu")) << "once Play is pressed, the way back is shut";
    EXPECT_FALSE(fe.shown("CarSelectionMenu"));
    fe.seconds(0.8);
    ASSERT_EQ(engine::SceneManager::activeScene().name(), "ForestScene");
    fe.seconds(0.2);
    ASSERT_TRUE(game::GameLevelSettings::Instance);
    EXPECT_TRUE(game::GameLevelSettings::Instance->isTimeAttack);
    EXPECT_TRUE(game::GameLevelSettings::Instance->isTwoWay);
    EXPECT_TRUE(game::GameLevelSettings::Instance->isNight);
    const auto chosen = engine::GameObject::findObjectsOfType<game::SelectedCarPlay>();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->chosenIndex(), 1) << "car 1 is the one driven";

    // Gas held until the clock runs out or the car is wrecked; the results come 2 s later.
    engine::InputSystem::current().setAxisOverride("Vertical", 1.0f);
    for (int i = 0; i < 120 && !(game::GameManager::Instance && game::GameManager::Instance->gameHasEnded); ++i)
        fe.seconds(1.0);
    ASSERT_TRUE(game::GameManager::Instance && game::GameManager::Instance->gameHasEnded);
    engine::InputSystem::current().setAxisOverride("Vertical", 0.0f);
    fe.seconds(2.5);
    ASSERT_TRUE(game::CrashMenuUI::Instance);
    EXPECT_TRUE(fe.shown("CrashMenu"));
    const int paid = game::CrashMenuUI::Instance->moneyPaid();
    EXPECT_GT(paid, 0);
    file = fe.saved();
    EXPECT_EQ(file["money"], 500 + paid);
    EXPECT_EQ(file["highScore"], paid);

    fe.click("CrashMenu/MainMenuButton");
    fe.seconds(1.0);
    ASSERT_EQ(engine::SceneManager::activeScene().name(), "MainMenuScene");
    EXPECT_TRUE(fe.shown("TitleButton")) << "back on the title";
    fe.key("return");
    EXPECT_EQ(fe.text("Balance"), "Balance " + std::to_string(500 + paid) + "$");
    EXPECT_EQ(fe.saved()["money"], 500 + paid);
}

// The report of a scripted walk names what the player sees on each screen.
TEST(FrontEndWalk, TheReportShowsTheScreensOfAScriptedWalk) {
    testsupport::TempDataDir dir;
    const std::string showroom = dir.file("showroom.txt");
    const std::string script = dir.file("walk.txt");
    std::ofstream(showroom) << "1 key Return\n2 click PlayButton\n3 click CarNextButton\n";
    std::ofstream(script) << "1 key Return\n2 click PlayButton\n3 click CarNextButton\n4 click NextButton\n"
                             "4.5 click MapNextButton\n5 click ModeNextButton\n";
    // Car 1 is locked: its Next is hidden, so the map screen stays shut until it is bought.
    const testsupport::CommandResult locked = testsupport::runOvertake(
        "sim --scene MainMenuScene --seconds 6 --script " + showroom + " --report - --data-dir " + dir.path().string());
    ASSERT_EQ(locked.status, 0) << locked.err;
    const nlohmann::json a = nlohmann::json::parse(locked.out);
    EXPECT_EQ(a["showroom"]["index"], 1);
    EXPECT_EQ(a["showroom"]["priceText"], "2000$");
    EXPECT_EQ(a["showroom"]["buyShown"], true);
    EXPECT_EQ(a["showroom"]["nextShown"], false);
    EXPECT_EQ(a["mapScreen"]["shown"], false);
    EXPECT_EQ(a["mainMenu"]["balanceText"], "Balance 0$");

    ASSERT_EQ(testsupport::runOvertake("save set carsUnlocked=1,1,0,0,0,0,0,0,0,0,0 --data-dir " + dir.path().string()).status, 0);
    const testsupport::CommandResult open = testsupport::runOvertake(
        "sim --scene MainMenuScene --seconds 6 --script " + script + " --report - --data-dir " + dir.path().string());
    ASSERT_EQ(open.status, 0) << open.err;
    const nlohmann::json b = nlohmann::json::parse(open.out);
    EXPECT_EQ(b["showroom"]["priceText"], "UNLOCKED");
    EXPECT_EQ(b["mapScreen"]["shown"], true);
    EXPECT_EQ(b["mapScreen"]["map"], 1);
    EXPECT_EQ(b["mapScreen"]["mode"], "Time Attack");
    EXPECT_EQ(b["mapScreen"]["playShown"], false) << "Downtown is not bought";
    EXPECT_EQ(b["howTo"]["shown"], false);
}

}  // namespace scenarios_front_end_walk_test
