// Pause and the menus in the real scenes, headless: restart and main menu from the pause menu,
// the one post-processing profile every scene shares, the main menu, and what the
// run report says of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/scenes/PostProcessProfile.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Bloom.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Vignette.h"
#include "engine/render/VolumeProfile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/UIScreenFading.h"
#include "game/persistence/SaveManager.h"
#include "support/DriveRig.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace scenarios_pause_scenario_test {

using testsupport::DriveRig;

void click(const char* name) { ASSERT_TRUE(engine::EventSystem::current().click(name)) << name; }

std::string activeScene() { return engine::SceneManager::activeScene().name(); }

game::PauseMenu* pauseMenu() {
    const auto menus = engine::GameObject::findObjectsOfType<game::PauseMenu>(true);
    return menus.empty() ? nullptr : menus.front();
}

float carZ() { return engine::GameObject::findWithTag("Player")->transform().position().z; }

std::string textOf(const char* path) {
    engine::GameObject* g = engine::GameObject::find(path);
    const engine::Text* t = g ? g->getComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
}

// The profile outlives every scene: each test starts and ends with it as authored.
class PauseScenario : public ::testing::Test {
protected:
    void SetUp() override { content::PostProcessProfile::resetToAuthored(); }
    void TearDown() override { content::PostProcessProfile::resetToAuthored(); }
};

TEST_F(PauseScenario, RestartFromThePauseMenuReloadsUnpausedWithACountdown) {
    DriveRig rig;
    rig.gas(1.0f);
    rig.seconds(2.0);
    click("PauseButton");
    EXPECT_EQ(rig.engine().timeScale(), 0.0f);
    click("PauseMenu/RestartButton");
    rig.frames(2);  // the load, then the new scene's first frame
    EXPECT_EQ(activeScene(), "ForestScene");
    EXPECT_EQ(rig.engine().timeScale(), 1.0f);
    ASSERT_TRUE(pauseMenu());
    EXPECT_FALSE(pauseMenu()->isPaused);
    EXPECT_FALSE(pauseMenu()->gameObject().activeSelf());
    ASSERT_TRUE(game::GameManager::Instance);
    EXPECT_FALSE(game::GameManager::Instance->gameIsResumed) << "a new countdown holds the car";
    EXPECT_EQ(textOf("CountdownUI"), "3");
    EXPECT_LT(carZ(), 1.0f);
    EXPECT_GT(game::UIScreenFading::Instance->alpha, 0.9f) << "the reloaded scene fades in";
}

// The main menu button runs the game again while the screen darkens for 0.8 s, then loads scene 0.
TEST_F(PauseScenario, MainMenuFromThePauseMenuKeepsTheRunMovingDuringTheFade) {
    DriveRig rig;
    rig.gas(1.0f);
    rig.seconds(2.0);
    click("PauseButton");
    const float pausedAt = carZ();
    click("PauseMenu/MainMenuButton");
    EXPECT_EQ(rig.engine().timeScale(), 1.0f);
    rig.seconds(0.5);
    EXPECT_EQ(activeScene(), "ForestScene");
    EXPECT_GT(carZ(), pausedAt + 5.0f) << "the run moves during the fade";
    EXPECT_TRUE(pauseMenu()->gameObject().activeSelf()) << "the menu stays up while the screen fades";
    EXPECT_NEAR(game::UIScreenFading::Instance->alpha, 0.4f, 0.02f);
    // A stray Escape or a lost focus cannot stop the fade now.
    engine::InputSystem::current().tapKey("escape");
    engine::InputSystem::current().loseFocus();
    rig.seconds(0.35);
    EXPECT_EQ(activeScene(), "MainMenuScene");
    EXPECT_EQ(rig.engine().timeScale(), 1.0f);
    ASSERT_TRUE(engine::GameObject::find("TitleButton"));
}

// Every scene carries a volume "PostProcess" on the one shared profile, authored with bloom and
// vignette off; a switch made on the pause menu's panel holds in the main menu.
TEST_F(PauseScenario, EveryScenesVolumeSharesOneProfileSoASwitchCarriesOver) {
    DriveRig rig;
    const auto profile = content::PostProcessProfile::shared();
    EXPECT_FALSE(profile->get<engine::Bloom>()->active);
    EXPECT_FALSE(profile->get<engine::Vignette>()->active);
    for (const std::string& name : content::SceneRegistry::sceneNames()) {
        SCOPED_TRACE(name);
        rig.engine().scenes().loadNow(name);
        engine::GameObject* obj = engine::GameObject::find("PostProcess");
        ASSERT_TRUE(obj);
        ASSERT_TRUE(obj->getComponent<engine::PostProcessVolume>());
        EXPECT_EQ(obj->getComponent<engine::PostProcessVolume>()->profile, profile);
        EXPECT_EQ(engine::PostProcessVolume::first(), obj->getComponent<engine::PostProcessVolume>());
    }

    rig.engine().scenes().loadNow("BeachScene");
    rig.frames(2);
    click("PauseButton");
    click("PauseMenu/OptionsButton");
    rig.frames(1);
    EXPECT_EQ(textOf("BloomButton"), "Bloom: Off");
    EXPECT_EQ(textOf("VignetteButton"), "Vinette: Off");
    click("BloomButton");
    EXPECT_EQ(textOf("BloomButton"), "Bloom: On");
    EXPECT_TRUE(profile->get<engine::Bloom>()->active);
    EXPECT_EQ(game::SaveManager::Instance->bloom, 1);
    click("BackButton");
    click("PauseMenu/MainMenuButton");
    rig.seconds(0.9);
    ASSERT_EQ(activeScene(), "MainMenuScene");
    EXPECT_TRUE(engine::PostProcessVolume::first()->profile->get<engine::Bloom>()->active);
    click("TitleButton");
    click("OptionButton");
    rig.frames(1);
    EXPECT_EQ(textOf("BloomButton"), "Bloom: On");
    EXPECT_FALSE(engine::GameObject::find("MainMenuLayout")) << "the options take the menu's place";
    engine::InputSystem::current().tapKey("escape");
    rig.frames(1);
    EXPECT_TRUE(engine::GameObject::find("MainMenuLayout")) << "Escape goes back";
    EXPECT_FALSE(engine::GameObject::find("OptionsMenuUI"));
}

// The main menu after a run shows the save data and leads out of the game.
TEST_F(PauseScenario, TheMainMenuShowsTheSaveAndQuits) {
    DriveRig rig;
    game::SaveManager::Instance->money = 1234;
    game::SaveManager::Instance->highScore = 567;
    rig.engine().scenes().loadNow(0);
    rig.frames(1);
    EXPECT_EQ(textOf("GameTitle"), "OVERTAKE");
    EXPECT_EQ(textOf("HighScore"), "High Score: 567");
    click("TitleButton");
    rig.frames(1);
    EXPECT_EQ(textOf("Balance"), "Balance 1234$");
    click("QuitButton");
    EXPECT_TRUE(rig.engine().quitRequested());
}

// The run report's view of the pause and the fade.
TEST(PauseReport, SimReportsTimeScalePauseFadeAndActiveScene) {
    struct Case {
        const char* name;
        const char* script;
        double timeScale;
        bool paused;
        double fadeAlpha;
        const char* activeScene;
    };
    const Case cases[] = {
        {"no input: faded in, running", "", 1.0, false, 0.0, "ForestScene"},
        {"Escape at 1 s: the fade holds where it stood", "1 key Escape\n", 0.0, true, 0.2, "ForestScene"},
        {"focus lost at 1 s", "1 focus-lost\n", 0.0, true, 0.2, "ForestScene"},
        // Loaded at 2.3 s, the main menu has faded in for 0.7 s.
        {"main menu from the pause", "1 click PauseButton\n1.5 click PauseMenu/MainMenuButton\n", 1.0, false, 0.44,
         "MainMenuScene"},
        // The pause button stays on screen beside the menu; pressed during the fade it must not hold it.
        {"pause button during the fade to the main menu",
         "1 click PauseButton\n1.5 click PauseMenu/MainMenuButton\n1.7 click PauseButton\n", 1.0, false, 0.44,
         "MainMenuScene"},
        // The menu stays up during the fade; its Options must not swap it for the panel and stop the fade.
        {"options during the fade to the main menu",
         "1 click PauseButton\n1.5 click PauseMenu/MainMenuButton\n1.7 click PauseMenu/OptionsButton\n", 1.0, false,
         0.44, "MainMenuScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataDir dir;
        const std::string script = dir.file("run.txt");
        std::ofstream(script) << c.script;
        const auto r = testsupport::runOvertake("sim --seconds 3 --report - --data-dir " + dir.path().string() +
                                                " --script " + script);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["activeScene"], c.activeScene);
        EXPECT_DOUBLE_EQ(j["timeScale"].get<double>(), c.timeScale);
        if (std::string(c.activeScene) == "ForestScene") EXPECT_EQ(j["paused"], c.paused);
        else EXPECT_FALSE(j.contains("paused")) << "no pause menu in the main menu";
        EXPECT_NEAR(j["fadeAlpha"].get<double>(), c.fadeAlpha, 0.02);
    }
}

}  // namespace scenarios_pause_scenario_test
