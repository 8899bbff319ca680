// The title and main menu: the title tap, Play and the camera glide, the high score, the random
// scenery and Quit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameExecutionOrder.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MainMenuCameraMovement.h"
#include "game/frontend/MainMenuEnvironment.h"
#include "game/hud/Balance.h"
#include "game/persistence/SaveManager.h"
#include "support/TempDataDir.h"

namespace game_front_end_menu_test {

using game::MainMenu;
using testsupport::TempDataDir;

// The glides in these tests advance by a factor on each frame, so the tests reason in numbers of
// frames and this length only has to be steady.
constexpr double kFrame = 1.0 / 60.0;

// A main-menu scene with no save file: the save data, the money display, the menu with its
// panels and buttons in the layout it looks them up by, and the menu camera with its idle clip.
struct MenuRig {
    TempDataDir dir;
    engine::Engine e;
    MainMenu* menu = nullptr;
    game::Balance* balance = nullptr;
    game::MainMenuCameraMovement* glide = nullptr;
    engine::Animation* animator = nullptr;
    engine::GameObject* camera = nullptr;
    // Counts how often the menu raised OnPlay.
    int plays = 0;

    // The default factor of 0.5 covers half the remaining way per step, which gives round numbers
    // to check.
    explicit MenuRig(float moveSpeed = 0.5f, float lerpSpeed = 0.5f) {
        game::GameExecutionOrder::install();
        engine::Scene& s = e.scenes().active();
        // Scripts wake only when construction ends, so the fields filled in below are in place
        // before the menu or the camera glide first runs.
        e.beginConstruction();
        s.createObject("SaveManager").addComponent<game::SaveManager>();
        auto& money = s.createObject("Balance");
        balance = &money.addComponent<game::Balance>();
        balance->balanceTxt = &money.addComponent<engine::Text>();

        auto& root = s.createObject("MainMenuCanvas");
        menu = &root.addComponent<MainMenu>();
        auto& panel = s.createObject("MainMenu", &root);
        auto& layout = s.createObject("MainMenuLayout", &panel);
        // No field hands these four to the menu. It finds them by name and by their place under
        // the panel, so names and nesting must stay as they are.
        for (const char* name : {"PlayButton", "QuitButton", "OptionButton", "HowToButton"})
            s.createObject(name, &layout).addComponent<engine::Button>();
        menu->mainMenu = &panel;
        menu->titleScreen = &s.createObject("TitleScreen", &root);
        menu->gameTitleObject = &s.createObject("GameTitle", menu->titleScreen);
        menu->gameTitleButton = &s.createObject("TitleButton", menu->titleScreen).addComponent<engine::Button>();
        menu->highScoreText = &s.createObject("HighScore", menu->titleScreen).addComponent<engine::Text>();
        menu->carSelectionMenu = &s.createObject("CarSelectionMenu", &root);
        menu->optionsMenu = &s.createObject("OptionsMenuUI", &root);
        menu->howToMenu = &s.createObject("HowToMenu", &root);
        // Closed by hand. The other panels are left on here, and the first test expects the menu
        // to close them itself.
        menu->howToMenu->setActive(false);
        // The title starts at height 0, so the first step at the default factor brings it to 90.
        menu->MovePos = glm::vec3(0, 180, 0);
        menu->moveSpeed = moveSpeed;

        camera = &s.createObject("Main Camera");
        // An animation without a clip: it poses nothing, so the glide's end pose stays to be read.
        camera->transform().setPosition(glm::vec3(10, 4, 0));
        animator = &camera->addComponent<engine::Animation>();
        glide = &camera->addComponent<game::MainMenuCameraMovement>();
        glide->targetPos = glm::vec3(20, 2, 30);
        glide->lerpSpeed = lerpSpeed;
        e.endConstruction();
        menu->OnPlay.subscribe(balance, [this] { ++plays; });
        // One frame lets the start-up code run before a test looks at anything.
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // Returns nothing because gtest's ASSERT macros need a void function. A failure here leaves
    // only this helper, and the test goes on.
    void press(const char* name) {
        engine::GameObject* g = engine::GameObject::find(name);
        ASSERT_TRUE(g) << name;
        ASSERT_TRUE(g->getComponent<engine::Button>()->press()) << name;
    }
    // Looks at the parents too, so a panel inside a closed one counts as hidden.
    bool shown(const engine::GameObject* g) const { return g->activeInHierarchy(); }
};

TEST(MainMenu, OpensOnTheTitleWithTheHighScoreOfAFreshSave) {
    MenuRig rig;
    EXPECT_TRUE(rig.shown(rig.menu->titleScreen));
    EXPECT_FALSE(rig.shown(rig.menu->mainMenu));
    EXPECT_FALSE(rig.shown(rig.menu->carSelectionMenu));
    EXPECT_FALSE(rig.shown(rig.menu->optionsMenu));
    // The money stays hidden on the title and appears with the menu.
    EXPECT_FALSE(rig.shown(&rig.balance->gameObject()));
    EXPECT_EQ(rig.menu->highScoreText->text(), "High Score: 0");
    EXPECT_TRUE(rig.animator->enabled());
}

TEST(MainMenu, TheTitleTapGlidesTheTitleAndShowsTheMenuAndTheMoney) {
    MenuRig rig;
    rig.press("TitleButton");
    EXPECT_TRUE(rig.shown(rig.menu->mainMenu));
    EXPECT_TRUE(rig.shown(&rig.balance->gameObject()));
    EXPECT_EQ(rig.balance->balanceTxt->text(), "Balance 0$");
    EXPECT_FALSE(rig.shown(&rig.menu->gameTitleButton->gameObject()));
    EXPECT_TRUE(rig.shown(rig.menu->titleScreen)) << "the title screen itself stays";
    // Half of 180, checked before any frame has run, so the press itself must take the first step.
    EXPECT_NEAR(rig.menu->gameTitleObject->transform().localPosition().y, 90.0f, 1e-3f) << "the first step at once";
    // Halving the rest another 60 times leaves far less than the tolerance.
    rig.frames(60);
    EXPECT_NEAR(rig.menu->gameTitleObject->transform().localPosition().y, 180.0f, 1e-3f);
}

TEST(MainMenu, PlayShowsTheShowroomAndTheCameraGlidesThereThenIdlesAgain) {
    MenuRig rig;
    rig.press("TitleButton");
    rig.press("PlayButton");
    EXPECT_EQ(rig.plays, 1);
    EXPECT_FALSE(rig.shown(rig.menu->mainMenu));
    EXPECT_TRUE(rig.shown(rig.menu->carSelectionMenu));
    // The animation and the glide both drive the camera, so one has to pause while the other moves
    // it.
    EXPECT_FALSE(rig.animator->enabled()) << "the glide holds the idle animation";
    // The camera starts about 32 units away, and about 19 halvings bring it within 1e-4. The
    // remaining frames let the glide end and switch the animation back on.
    rig.frames(80);
    EXPECT_LT(glm::distance(rig.camera->transform().position(), rig.glide->targetPos), 1e-4f);
    EXPECT_TRUE(rig.animator->enabled()) << "back once the camera has arrived";
}

TEST(MainMenu, TheButtonsOpenTheirPanelsAndQuitEndsTheApp) {
    struct Case {
        const char* name;
        const char* button;
        // A pointer to member, so each case can pick its panel from the menu of its own rig.
        engine::GameObject* MainMenu::*panel;
    };
    for (const Case& c : {Case{"options", "OptionButton", &MainMenu::optionsMenu},
                          Case{"how-to", "HowToButton", &MainMenu::howToMenu}}) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        rig.press("TitleButton");
        rig.press(c.button);
        EXPECT_FALSE(rig.shown(rig.menu->mainMenu));
        EXPECT_TRUE(rig.shown(rig.menu->*c.panel));
    }
    // A fresh menu for Quit, since the cases above each left theirs with a panel open.
    MenuRig rig;
    rig.press("TitleButton");
    rig.press("QuitButton");
    EXPECT_TRUE(rig.e.quitRequested());
}

// The per-frame factor: 1 or more lands in the first step, 0 or less never moves. The camera's
// glide also ends when a step no longer moves it, so its idle animation always comes back.
TEST(MainMenu, GlideFactorsAtTheEdges) {
    struct Case {
        const char* name;
        float factor;
        bool arrives;
    };
    // Factors outside 0 to 1 act like the nearest end: 3 lands in one step like 1, and -1 stays
    // put like 0.
    for (const Case& c : {Case{"one", 1.0f, true}, Case{"above one", 3.0f, true}, Case{"zero", 0.0f, false},
                          Case{"negative", -1.0f, false}}) {
        SCOPED_TRACE(c.name);
        MenuRig rig(c.factor, c.factor);
        const glm::vec3 cameraFrom = rig.camera->transform().position();
        rig.press("TitleButton");
        rig.press("PlayButton");
        // Read before any frame has run, because the title takes its first step on the press.
        const glm::vec3 title = rig.menu->gameTitleObject->transform().localPosition();
        EXPECT_EQ(title == rig.menu->MovePos, c.arrives);
        rig.frames(2);
        // Exact equality on purpose: a factor of 1 or more must land on the target itself, not
        // close to it.
        EXPECT_EQ(rig.camera->transform().position() == rig.glide->targetPos, c.arrives);
        if (!c.arrives) { EXPECT_EQ(rig.camera->transform().position(), cameraFrom); }
        // Holds for zero and negative factors too, where the target is never reached and the glide
        // ends because nothing moved.
        EXPECT_TRUE(rig.animator->enabled());
    }
}

// Far from the origin a small factor stalls short of the target in single precision; the glide
// must still end and give the camera back to its animation.
TEST(MainMenu, ACameraGlideThatStallsShortOfTheTargetStillEnds) {
    MenuRig rig(0.5f, 0.01f);
    // Floats near 5000 are about 0.0005 apart. A step is a hundredth of the remaining way, so it
    // rounds to nothing once roughly 0.024 is left, and waiting for arrival would never finish.
    rig.glide->targetPos = glm::vec3(5000.0f, 2.0f, 5000.0f);
    rig.camera->transform().setPosition(glm::vec3(5000.0f, 2.0f, 4990.0f));
    rig.press("TitleButton");
    rig.press("PlayButton");
    // Closing 10 units to that point takes about 600 frames, so this leaves plenty of room.
    rig.frames(3000);
    EXPECT_TRUE(rig.animator->enabled());
}

TEST(MainMenuEnvironment, ShowsExactlyOneVariant) {
    struct Case {
        const char* name;
        int variants;
    };
    for (const Case& c : {Case{"three", 3}, Case{"one", 1}, Case{"none", 0}}) {
        // Several seeds, because the rule must hold whichever variant is drawn.
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            engine::Engine e;
            // Seeded before the environment exists, so its draw is the same on every run.
            engine::Random::initState(seed);
            engine::Scene& s = e.scenes().active();
            e.beginConstruction();
            auto& env = s.createObject("MainMenuEnvironment").addComponent<game::MainMenuEnvironment>();
            // Never added to the list, so it must keep its state.
            auto& authored = s.createObject("AuthoredScenery");
            // Filled before construction ends, so the script finds the whole list when it wakes.
            for (int i = 0; i < c.variants; ++i) env.mainMenuScenes.push_back(&s.createObject("Variant" + std::to_string(i)));
            e.endConstruction();
            e.frame(kFrame);
            int shown = 0;
            for (auto* v : env.mainMenuScenes) shown += v->activeSelf() ? 1 : 0;
            EXPECT_EQ(shown, c.variants == 0 ? 0 : 1);
            // Guarded because with no variants the index has nothing to point at.
            if (c.variants > 0) { EXPECT_TRUE(env.mainMenuScenes[static_cast<size_t>(env.currentSceneIndex)]->activeSelf()); }
            EXPECT_TRUE(authored.activeSelf()) << "what is not a variant is left alone";
        }
    }
}

}  // namespace game_front_end_menu_test
