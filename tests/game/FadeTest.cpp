#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Gui.h"
#include "game/flow/SceneLoadManager.h"
#include "game/flow/UIScreenFading.h"

namespace game_fade_test {

using game::SceneLoadManager;
using game::UIScreenFading;

constexpr double kFrame = 1.0 / 60.0;

// A component to run the fade routine on, as the menus do.
struct Caller : engine::Script {};

// Two scenes with a fader each; the driving scene also carries the caller.
struct FadeRig {
    engine::Engine e;
    FadeRig() {
        e.scenes().registerScene(0, "MainMenuScene", [](engine::Scene& s) { addFader(s); });
        e.scenes().registerScene(5, "ForestScene", [](engine::Scene& s) {
            addFader(s);
            s.createObject("Caller").addComponent<Caller>();
        });
        e.scenes().loadNow("ForestScene");
    }
    static void addFader(engine::Scene& s) {
        s.createObject("UIScreenFading").addComponent<UIScreenFading>().fadingTexture = "black";
    }
    Caller& caller() { return *engine::GameObject::find("Caller")->getComponent<Caller>(); }
    // Runs whole frames until the given game time has passed.
    void runFor(double seconds) {
        const double until = e.gameTime() + seconds - 1e-9;
        while (e.gameTime() < until) e.frame(kFrame);
    }
};

// Each scene opens black and clears at fadingSpeed per second: 1.25 s from opaque to clear.
TEST(Fade, SceneOpensBlackAndClearsInOneAndAQuarterSeconds) {
    FadeRig rig;
    UIScreenFading* f = UIScreenFading::Instance;
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(f->alpha, 1.0f);
    EXPECT_EQ(f->fadingDir, -1) << "enabling turns the fade towards clear";
    // One pass a frame: within a frame's step (0.8 / 60) of the curve.
    rig.runFor(0.625);
    EXPECT_NEAR(f->alpha, 0.5f, 0.014f);
    rig.runFor(0.625);
    EXPECT_NEAR(f->alpha, 0.0f, 0.014f);
    rig.runFor(1.0);
    EXPECT_EQ(f->alpha, 0.0f) << "clamped at clear";

    // Drawn in every pass, clear or not, in front of everything, with the fade's opacity.
    const auto cmds = engine::Gui::commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].depth, -1000);
    EXPECT_EQ(cmds[0].texture, "black");
    EXPECT_EQ(cmds[0].color.a, 0.0f);
    EXPECT_EQ(cmds[0].rect.width, 1280.0f);
    EXPECT_EQ(cmds[0].rect.height, 720.0f);
}

// The fade-out waits fadingSpeed seconds (0.8), reaching 0.64 of black, then the next scene loads
// and fades in from black by itself.
TEST(Fade, ScreenFadeLoadsTheSceneAfterItsWait) {
    FadeRig rig;
    rig.runFor(2.0);
    UIScreenFading* old = UIScreenFading::Instance;
    rig.caller().startRoutine(old->ScreenFade(0));
    EXPECT_EQ(old->fadingDir, 1);
    rig.runFor(0.78);
    EXPECT_EQ(rig.e.scenes().active().name(), "ForestScene");
    EXPECT_NEAR(old->alpha, 0.624f, 0.02f);
    rig.runFor(0.05);
    EXPECT_EQ(rig.e.scenes().active().name(), "MainMenuScene");
    ASSERT_TRUE(UIScreenFading::Instance);
    EXPECT_EQ(UIScreenFading::Instance->gameObject().scene()->name(), "MainMenuScene");
    EXPECT_GT(UIScreenFading::Instance->alpha, 0.9f) << "the new scene opens black";
    EXPECT_EQ(UIScreenFading::Instance->fadingDir, -1);
}

// A fade started during the fade-in turns it around where it stands.
TEST(Fade, FadeDuringFadeInTurnsAround) {
    FadeRig rig;
    UIScreenFading* f = UIScreenFading::Instance;
    rig.runFor(0.5);
    const float at = f->alpha;
    EXPECT_NEAR(at, 0.6f, 1e-3f);
    EXPECT_EQ(f->BeginFade(1), 0.8f) << "returns the wait";
    rig.e.frame(kFrame);
    EXPECT_GT(f->alpha, at);
    EXPECT_LT(f->alpha, at + 0.02f);
}

// Pausing holds the fade: it counts the frames' scaled time.
TEST(Fade, StandsStillAtTimeScaleZero) {
    FadeRig rig;
    rig.runFor(0.25);
    const float at = UIScreenFading::Instance->alpha;
    rig.e.setTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) rig.e.frame(kFrame);
    EXPECT_EQ(UIScreenFading::Instance->alpha, at);
    rig.e.setTimeScale(1.0f);
}

// A fade towards a scene nobody registered is refused before the screen darkens: the player keeps
// the current scene, never a black screen for ever.
TEST(Fade, UnregisteredSceneIsRefusedBeforeDarkening) {
    FadeRig rig;
    rig.runFor(2.0);
    engine::Debug::Capture log;
    rig.caller().startRoutine(UIScreenFading::Instance->ScreenFade(3));
    rig.runFor(2.0);
    EXPECT_EQ(rig.e.scenes().active().name(), "ForestScene");
    EXPECT_EQ(UIScreenFading::Instance->alpha, 0.0f);
    EXPECT_TRUE(log.contains("UIScreenFading: no scene with build index 3; staying in this one"));
}

TEST(Fade, SceneLoadByEnumLoadsTheSceneOfThatName) {
    FadeRig rig;
    SceneLoadManager::SceneLoad(SceneLoadManager::Scene::MainMenuScene);
    rig.e.frame(kFrame);
    EXPECT_EQ(rig.e.scenes().active().name(), "MainMenuScene");
    EXPECT_EQ(SceneLoadManager::sceneName(SceneLoadManager::Scene::BeachScene), "BeachScene");
    EXPECT_EQ(static_cast<int>(SceneLoadManager::Scene::ForestScene), 5);
}

}  // namespace game_fade_test
