// The crash menu in the forest map, headless: it opens 2 s after the end of a run, settles the run
// into the save data, and the save file holds the new money and high score for the game's own
// reader, `overtake save show` and the real BinaryFormatter alike.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/NumberFormat.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/hud/CrashMenuUI.h"
#include "game/persistence/SaveManager.h"
#include "support/DriveRig.h"
#include "support/Process.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace scenarios_crash_menu_scenario_test {

using testsupport::DriveRig;

// CrashMenuUI::Instance must exist even while the menu is hidden, as it is used without a check.
bool menuShown() { return game::CrashMenuUI::Instance->gameObject().activeInHierarchy(); }

// "name=value" lines, as the BinaryFormatter helper prints a save.
std::map<std::string, std::string> fieldsOf(const std::string& out) {
    // Splits at the first '=', so "money=1000" gives "money" and "1000", and a further '=' stays
    // in the value. Lines without one are dropped, and a repeated name keeps its last value.
    std::map<std::string, std::string> f;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos) f[line.substr(0, eq)] = line.substr(eq + 1);
    return f;
}

TEST(CrashMenuScenarioTest, TheMenuOpensTwoSecondsAfterTheEndAndPaysTheRun) {
    DriveRig::Options o;
    o.run.mode = "time-attack";
    o.live = false;
    DriveRig rig(o);
    while (!game::GameManager::Instance->gameHasEnded && rig.time() < 40.0) rig.frames(1);
    // The loop above also stops at 40 s, so a run that does not end fails here.
    ASSERT_TRUE(game::GameManager::Instance->gameHasEnded);
    EXPECT_FALSE(menuShown());
    EXPECT_FALSE(engine::EventSystem::current().click("CrashMenu/RestartButton")) << "not yet";
    // 1.9 s is just before the menu opens and the 0.2 s below takes it to 2.1 s, so the opening is
    // pinned to 2 s from both sides.
    rig.seconds(1.9);
    EXPECT_FALSE(menuShown());
    // The score is settled when the menu opens, not at the end of the run.
    EXPECT_EQ(game::CrashMenuUI::Instance->endGameScore(), 0.0f);
    rig.seconds(0.2);
    ASSERT_TRUE(menuShown());
    const game::CrashMenuUI& menu = *game::CrashMenuUI::Instance;
    const game::SaveManager& save = *game::SaveManager::Instance;
    // The save starts without money, so the balance equals this run's pay.
    EXPECT_EQ(save.money, menu.moneyPaid());
    // The pay drops the fraction: a score of 812.9 pays 812.
    EXPECT_EQ(menu.moneyPaid(), static_cast<int>(menu.endGameScore()));
    EXPECT_EQ(menu.finalScoreText->text(), engine::NumberFormat::fixed(menu.moneyPaid(), 0));
    EXPECT_EQ(menu.finalBalanceMoney->text(), engine::NumberFormat::fixed(menu.moneyPaid(), 0) + "$");
    EXPECT_EQ(menu.endGameMessage->text(), "TIME IS UP !!!");
    EXPECT_FALSE(engine::EventSystem::current().click("CrashMenu/ContinueButton")) << "no ads, no continue";
    EXPECT_TRUE(engine::EventSystem::current().click("CrashMenu/RestartButton"));
}

TEST(CrashMenuScenarioTest, ASimulatedRunLeavesTheNewMoneyAndHighScoreInTheSaveFile) {
    testsupport::TempDataDir data;
    const std::string dir = "--data-dir '" + data.path().string() + "'";
    // A balance of 1000 shows that the pay is added and does not replace it; a high score of 5 is
    // low enough for the run to beat.
    ASSERT_EQ(testsupport::runOvertake("save set money=1000 highScore=5 " + dir).status, 0);
    // 50 s leaves time for the clock to run out and for the menu to open 2 s later, which is when
    // the save is written.
    const auto sim = testsupport::runOvertake("sim --scene ForestScene --mode time-attack --autopilot --seconds 50 --report - " + dir);
    ASSERT_EQ(sim.status, 0) << sim.err;
    const auto r = nlohmann::json::parse(sim.out);
    EXPECT_EQ(r["endReason"], "time");
    ASSERT_TRUE(r.contains("crashMenu"));
    EXPECT_TRUE(r["crashMenu"]["shown"].get<bool>());
    const int paid = r["crashMenu"]["moneyPaid"].get<int>();
    EXPECT_GT(paid, 5) << "the autopilot's run beats the old high score";
    EXPECT_EQ(paid, static_cast<int>(r["score"]["endGameScore"].get<double>()));
    EXPECT_EQ(r["money"], 1000 + paid);
    EXPECT_EQ(r["highScore"], paid);

    const auto show = testsupport::runOvertake("save show " + dir);
    ASSERT_EQ(show.status, 0) << show.err;
    // Cuts off whatever follows the last closing brace, so just the JSON is parsed. Output without
    // a brace leaves an empty text, which fails to parse.
    const auto saved = nlohmann::json::parse(show.out.substr(0, show.out.rfind('}') + 1));
    EXPECT_EQ(saved["money"], 1000 + paid);
    EXPECT_EQ(saved["highScore"], paid);

    // Comes after the checks on the game's own reader, so those have run even where Mono is not
    // installed.
    if (!testsupport::haveSaveInterop()) GTEST_SKIP() << "Mono (mcs, mono) not found: no BinaryFormatter to compare with";
    const auto peer = testsupport::runSaveInterop({"read-player", data.file("playerData.dat")});
    ASSERT_EQ(peer.exitCode, 0) << peer.out << peer.err;
    const auto fields = fieldsOf(peer.out);
    // A missing field makes at() throw, which fails the test instead of comparing with an empty
    // text.
    EXPECT_EQ(fields.at("money"), std::to_string(1000 + paid));
    EXPECT_EQ(fields.at("highScore"), std::to_string(paid));
}

}  // namespace scenarios_crash_menu_scenario_test
