// The front end from app start, headless, walked by keys and clicks the way a player would.
#include <gtest/gtest.h>

#include <string>

#include "app/GameBoot.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/MainMenu.h"
#include "support/TempDataDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct FrontEnd {
    testsupport::TempDataDir dir;
    engine::Engine engine;

    FrontEnd() {
        app::GameBoot::prepare(engine, app::CommonOptions{});
        engine.scenes().loadNow(app::GameBoot::titleScene());
        seconds(0.2);
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) engine.frame(kFrame);
    }
    void key(const char* name) {
        engine::InputSystem::current().tapKey(name);
        seconds(0.1);
    }
    bool shown(const char* name) {
        engine::GameObject* g = engine::GameObject::find(name);
        return g && g->activeInHierarchy();
    }
    std::string focused() {
        engine::Button* b = engine::UiSystem::current().navigation().focused();
        return b ? b->gameObject().name() : "none";
    }
};

}  // namespace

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
