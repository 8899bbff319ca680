// Pause: the pause button and menu, what time scale 0 holds still, the way through the options
// panel, Escape and the pause a lost window focus brings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/PauseButton.h"
#include "game/flow/PauseMenu.h"
#include "game/frontend/OptionsMenu.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"
#include "support/RunScene.h"

namespace game_pause_test {

using engine::GameObject;
using game::PauseMenu;
using testsupport::RunScene;

// A power of two is exact in binary, so 64 frames add up to one second without rounding drift, and
// 32 frames to half a second.
constexpr double kFrame = 1.0 / 64.0;

// A run with the pause menu (its four buttons as direct children), its options panel and the
// pause button inside the running display, as a driving scene has them.
struct PauseRig {
    struct Options {
        RunScene::Options run;
        bool optionsPanel = true;
    };
    // These pointers must stay declared above run. Members are initialised in declaration order,
    // and the callback that fills them runs while run is being constructed; if they came later,
    // their nullptr initialisers would wipe out what it had stored.
    PauseMenu* menu = nullptr;
    game::PauseButton* button = nullptr;
    game::OptionsMenu* options = nullptr;
    RunScene run;

    // Passing this before the rig is complete works because the callback writes only to the three
    // pointers, which are already initialised by then.
    explicit PauseRig(Options o) : run(withMenu(o, this)) {}
    PauseRig() : PauseRig(Options{}) {}

    // Takes the options by value and changes that copy. A configure callback already set in o.run
    // is replaced, so a test cannot add its own through this rig.
    static RunScene::Options withMenu(Options o, PauseRig* self) {
        // The panel flag is captured by value because o is gone by the time the callback runs.
        o.run.configure = [self, panel = o.optionsPanel](RunScene& r) {
            engine::Scene& s = engine::SceneManager::activeScene();
            GameObject& root = s.createObject("PauseMenu");
            // The menu finds its buttons by these names among its children, and they are in place
            // before the menu component is added. A renamed button would be reported as missing.
            for (const char* b : {"ResumeButton", "OptionsButton", "RestartButton", "MainMenuButton"})
                s.createObject(b, &root).addComponent<engine::Button>();
            self->menu = &root.addComponent<PauseMenu>();
            if (panel) {
                GameObject& opt = s.createObject("OptionsMenuUI");
                self->options = &opt.addComponent<game::OptionsMenu>();
                // BackButton on the options panel shows this object again, which is how the player
                // returns to the pause menu.
                self->options->previousMenu = &root;
                opt.setActive(false);
                self->menu->optionsMenuUI = &opt;
            }
            // As a child of the running display the button disappears with it when the run ends.
            // The tests for Escape and lost focus after a run rely on this.
            GameObject& b = s.createObject("PauseButton", r.hud);
            b.addComponent<engine::Button>();
            self->button = &b.addComponent<game::PauseButton>();
        };
        return o.run;
    }

    bool menuShown() const { return menu->gameObject().activeSelf(); }
    // Without a panel the null check comes first and the answer is plain false, so the same helper
    // serves a rig built with optionsPanel off.
    bool optionsShown() const { return options && options->gameObject().activeSelf(); }
    // ASSERT_TRUE returns from this helper only. After a failed click the calling test goes on,
    // with the failure recorded.
    void click(const char* name) {
        ASSERT_TRUE(engine::EventSystem::current().click(name)) << name;
    }
    void escape() {
        // The tap only feeds the input system; the frame after it is where the game reacts to the
        // key.
        run.engine.ensureSystem<engine::InputSystem>().tapKey("escape");
        run.frames(1, kFrame);
    }
    void loseFocus() {
        run.engine.ensureSystem<engine::InputSystem>().loseFocus();
        run.frames(1, kFrame);
    }
};

// The car is placed at z = 50 and the countdown is left alone, so a test that wants one sets it on
// the result.
PauseRig::Options liveRun(bool timeAttack = false) {
    PauseRig::Options o;
    o.run.timeAttack = timeAttack;
    o.run.carAt = {0.0f, 0.5f, 50.0f};
    return o;
}

// What the player sees: the menu, the options panel, and whether the game is held.
void expectState(const PauseRig& rig, bool menu, bool options, bool paused) {
    EXPECT_EQ(rig.menuShown(), menu);
    EXPECT_EQ(rig.optionsShown(), options);
    EXPECT_EQ(rig.menu->isPaused, paused);
    // The flag on the menu and the engine's time scale are checked against the same expectation,
    // so a menu that claims to be paused while time runs on fails here.
    EXPECT_EQ(rig.run.engine.timeScale(), paused ? 0.0f : 1.0f);
}

// What advances with game time in a live run.
struct Progress {
    // Position and distance grow during a run, while fuel and timer shrink, so the checks after
    // resuming point in opposite directions.
    float z, fuel, timer, distance;
};
Progress progressOf(const RunScene& run) {
    return {run.car->transform().position().z, run.fuel->fuel, run.clock->timer, run.score->travelDistance()};
}

TEST(Pause, ButtonFindsTheMenuWhichHidesItselfAndStartsUnpaused) {
    PauseRig rig;
    // The menu object is created active and hides itself when it starts, so one frame must pass
    // before looking. The rig never sets pauseMenu on the button either; it has to find the menu.
    rig.run.frames(1, kFrame);
    EXPECT_EQ(rig.button->pauseMenu, rig.menu);
    EXPECT_FALSE(rig.menuShown());
    EXPECT_FALSE(rig.menu->isPaused);
    EXPECT_EQ(rig.run.engine.timeScale(), 1.0f);
}

// Paused, the car, the tank, the time-attack clock and the score stand still; resumed, they go on.
TEST(Pause, PauseHoldsTheRunAndResumeReleasesIt) {
    PauseRig rig(liveRun(true));
    rig.run.setSpeed(90.0f);
    // Half a second of driving first, so the pause is tested on a run already in motion.
    rig.run.frames(32, kFrame);
    rig.click("PauseButton");
    EXPECT_TRUE(rig.menu->isPaused);
    EXPECT_TRUE(rig.menuShown());
    EXPECT_EQ(rig.run.engine.timeScale(), 0.0f);
    const Progress before = progressOf(rig.run);
    // Three seconds of frames at time scale 0. The comparisons below are exact, because even one
    // tiny step of game time would change a value.
    rig.run.frames(64 * 3, kFrame);
    const Progress held = progressOf(rig.run);
    EXPECT_EQ(held.z, before.z) << "physics";
    EXPECT_EQ(held.fuel, before.fuel) << "fuel";
    EXPECT_EQ(held.timer, before.timer) << "time-attack clock";
    EXPECT_EQ(held.distance, before.distance) << "score";

    rig.click("PauseMenu/ResumeButton");
    EXPECT_FALSE(rig.menu->isPaused);
    EXPECT_FALSE(rig.menuShown());
    EXPECT_EQ(rig.run.engine.timeScale(), 1.0f);
    rig.run.frames(64, kFrame);
    const Progress after = progressOf(rig.run);
    // One second after resuming the car must be more than 25 units further on, so it kept its
    // speed through the pause and did not start again from rest.
    EXPECT_GT(after.z, held.z + 25.0f);
    EXPECT_LT(after.fuel, held.fuel);
    EXPECT_LT(after.timer, held.timer);
    EXPECT_GT(after.distance, held.distance);
}

TEST(Pause, PauseDuringTheCountdownHoldsTheNumber) {
    PauseRig::Options o;
    o.run.countdown = 3;
    PauseRig rig(o);
    // Half a second into the countdown the label still shows 3. The five paused seconds that
    // follow would outlast the whole countdown if it kept running. After resuming, three more
    // seconds make 3.5 in all, enough to reach GO!
    rig.run.frames(32, kFrame);
    rig.click("PauseButton");
    rig.run.frames(64 * 5, kFrame);
    EXPECT_EQ(rig.run.countdownLabel->text(), "3");
    EXPECT_TRUE(rig.run.body->isKinematic()) << "the car is still held";
    rig.click("PauseMenu/ResumeButton");
    rig.run.frames(64 * 3, kFrame);
    EXPECT_EQ(rig.run.countdownLabel->text(), "GO!");
}

TEST(Pause, OptionsThenBackShowsTheMenuStillPaused) {
    PauseRig rig(liveRun());
    rig.run.frames(2, kFrame);
    rig.click("PauseButton");
    rig.click("PauseMenu/OptionsButton");
    // Frames still run while the time scale is 0, so menus can change during a pause.
    rig.run.frames(1, kFrame);
    EXPECT_FALSE(rig.menuShown());
    EXPECT_TRUE(rig.optionsShown());
    EXPECT_EQ(rig.run.engine.timeScale(), 0.0f);
    rig.options->BackButton();
    // This frame gives the menu the chance to run its start code again after being shown; hiding
    // itself belongs to the first start only.
    rig.run.frames(1, kFrame);
    EXPECT_TRUE(rig.menuShown()) << "the menu does not hide itself a second time";
    EXPECT_FALSE(rig.optionsShown());
    EXPECT_TRUE(rig.menu->isPaused);
    EXPECT_EQ(rig.run.engine.timeScale(), 0.0f);
}

// Without an options panel the menu stays up and says so once; nothing is dereferenced.
TEST(Pause, OptionsWithoutAPanelKeepTheMenu) {
    PauseRig::Options o = liveRun();
    o.optionsPanel = false;
    PauseRig rig(o);
    rig.run.frames(2, kFrame);
    // Capturing begins once the scene is up, so only what the clicks and Escape log is counted.
    // The second click on the options button shows that the message is not repeated.
    engine::Debug::Capture log;
    rig.click("PauseButton");
    rig.click("PauseMenu/OptionsButton");
    rig.click("PauseMenu/OptionsButton");
    rig.escape();
    EXPECT_EQ(log.count("PauseMenu: no options panel"), 1);
    EXPECT_FALSE(rig.menuShown()) << "Escape still resumes";
    EXPECT_EQ(rig.run.engine.timeScale(), 1.0f);
}

TEST(Pause, AMenuWithoutItsButtonsSaysWhichAreMissing) {
    RunScene::Options o;
    o.configure = [](RunScene&) {
        engine::SceneManager::activeScene().createObject("PauseMenu").addComponent<PauseMenu>();
    };
    // The messages come while the scene is being built, so the capture has to exist before
    // RunScene does.
    engine::Debug::Capture log;
    RunScene run(o);
    for (const char* b : {"ResumeButton", "OptionsButton", "RestartButton", "MainMenuButton"})
        EXPECT_TRUE(log.contains(std::string("PauseMenu: no button \"") + b + "\" among its children")) << b;
}

// Escape walks back one step at a time: live -> paused -> live; options -> menu, still paused.
TEST(Pause, EscapeTogglesAndStepsBackFromTheOptions) {
    // The callback before prepares the rig just ahead of the key press; the three flags are the
    // state expected after it.
    struct Step {
        const char* name;
        std::function<void(PauseRig&)> before;
        bool menu, options, paused;
    };
    // All steps share one rig, so their order matters and each starts where the last one ended:
    // live, paused, live, then paused through the options and back on the menu, and live again at
    // the end.
    const Step steps[] = {
        {"live: Escape pauses", [](PauseRig&) {}, true, false, true},
        {"paused: Escape resumes", [](PauseRig&) {}, false, false, false},
        {"options: Escape goes back to the menu",
         [](PauseRig& r) {
             r.click("PauseButton");
             r.click("PauseMenu/OptionsButton");
             r.run.frames(1, kFrame);
         },
         true, false, true},
        {"back on the menu: Escape resumes", [](PauseRig&) {}, false, false, false},
    };
    PauseRig rig(liveRun());
    rig.run.frames(2, kFrame);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.before(rig);
        rig.escape();
        expectState(rig, s.menu, s.options, s.paused);
    }
}

// A lost focus pauses a run that the pause button could pause, and nothing else.
TEST(Pause, LosingTheFocusPausesOnlyALiveRun) {
    struct Case {
        const char* name;
        int countdown;
        std::function<void(PauseRig&)> setUp;
        bool menu, options, paused;
    };
    // Losing focus differs from Escape in the options case: the panel stays open and nothing steps
    // back. In the last two cases the pause button could not be pressed, so the run is left
    // unpaused.
    const Case cases[] = {
        {"live run", 0, [](PauseRig&) {}, true, false, true},
        {"countdown", 3, [](PauseRig&) {}, true, false, true},
        {"already paused, in the options", 0, [](PauseRig& r) {
             r.click("PauseButton");
             r.click("PauseMenu/OptionsButton");
             r.run.frames(1, kFrame);
         }, false, true, true},
        {"run over (display hidden, crash menu next)", 0, [](PauseRig& r) {
             // An empty tank ends the run, and the two frames let the game notice it and hide the
             // display.
             r.run.fuel->fuel = 0.0f;
             r.run.frames(2, kFrame);
         }, false, false, false},
        {"pause button switched off", 0, [](PauseRig& r) {
             r.button->getComponent<engine::Button>()->setInteractable(false);
         }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseRig::Options o = liveRun();
        o.run.countdown = c.countdown;
        // Each case gets a rig of its own, so no pause or ended run carries over to the next.
        PauseRig rig(o);
        rig.run.frames(2, kFrame);
        c.setUp(rig);
        rig.loseFocus();
        expectState(rig, c.menu, c.options, c.paused);
    }
}

// After the run ends the display, and the pause button in it, is gone: Escape does nothing.
TEST(Pause, EscapeAfterTheRunEndedDoesNothing) {
    PauseRig rig(liveRun());
    rig.run.frames(2, kFrame);
    rig.run.fuel->fuel = 0.0f;
    rig.run.frames(2, kFrame);
    // Stops here if the run is still live, since Escape would then rightly pause and the checks
    // below would mislead.
    ASSERT_TRUE(rig.run.manager->gameHasEnded);
    // The button is hidden through its parent, so activeInHierarchy must be asked; activeSelf does
    // not take the parents into account.
    EXPECT_FALSE(rig.button->gameObject().activeInHierarchy());
    rig.escape();
    EXPECT_FALSE(rig.menuShown());
    EXPECT_EQ(rig.run.engine.timeScale(), 1.0f);
}

}  // namespace game_pause_test
