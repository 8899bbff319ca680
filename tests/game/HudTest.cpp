// Heads-up display: widgets, labels, bars, pop-ups and the hand-over to the crash menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/NumberFormat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/hud/CrashMenuUI.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/scoring/CheckpointManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"
#include "support/RunScene.h"

namespace game_hud_test {

using engine::GameObject;
using game::InGamePlayerStatusUI;
using testsupport::RunScene;

// Frame counts stand for exact times in these tests: 64 frames add up to one second with no
// rounding error, so a deadline can be checked on the very frame it falls due.
constexpr double kFrame = 1.0 / 64.0;  // exact in binary

// Numbers written with a point, as this test expects them.
struct PointSeparator {
    // The separator is a global setting, so the object has to live as long as the texts are being
    // compared. The destructor also runs when a failed ASSERT leaves the test early. It writes
    // '\0' whatever was set before, so two of these do not nest.
    PointSeparator() { engine::NumberFormat::setDecimalSeparatorOverride('.'); }
    ~PointSeparator() { engine::NumberFormat::setDecimalSeparatorOverride('\0'); }
};

// The other options keep their defaults, and callers go on changing the returned copy before they
// build the scene from it.
RunScene::Options mode(bool timeAttack, bool twoWay) {
    RunScene::Options o;
    o.timeAttack = timeAttack;
    o.twoWay = twoWay;
    return o;
}

// Reads the menu object's own active flag. The pointer is not checked, so the run must have been
// built with a crash menu.
bool menuOpen(const RunScene& run) { return run.crashMenu->gameObject().activeSelf(); }

TEST(HeadsUpDisplay, FindsItsWidgetsByNameAndSetsItsSpeedScale) {
    RunScene run;
    InGamePlayerStatusUI& ui = *run.display;
    EXPECT_EQ(InGamePlayerStatusUI::Instance, &ui);
    // The multiplier is read before and after the first frame, because its 3 is set by that frame
    // and not by construction.
    EXPECT_EQ(ui.speedMultiplierUI(), 0.0f) << "3 from the start on";
    run.frames(1);
    EXPECT_EQ(ui.speedMultiplierUI(), 3.0f);
    // Compares addresses, not names: the display must hold this run's own car, and a second
    // transform with equal values would not pass.
    EXPECT_EQ(ui.player, &run.car->transform());
    EXPECT_EQ(ui.scoreText, RunScene::text("ScoreUI/Score"));
    EXPECT_EQ(ui.speedText, RunScene::text("SpeedUI/Speed"));
    EXPECT_EQ(ui.distanceAmountText, RunScene::text("DistanceUI/Distance"));
    EXPECT_EQ(ui.highSpeedText, RunScene::text("HighSpeedUI/HighSpeed"));
    EXPECT_EQ(ui.onComingText->gameObject().name(), "Oncoming");
    EXPECT_EQ(ui.onComingText->gameObject().parent()->name(), "OncomingUI");
    EXPECT_EQ(ui.timeLeftText->gameObject().name(), "Time");
    EXPECT_EQ(ui.healthBar->gameObject().parent()->name(), "CarHealthBar");
    EXPECT_EQ(ui.fuelBarUI->gameObject().parent()->name(), "FuelBarUI");
    EXPECT_EQ(ui.InGameUI, run.hud);
    EXPECT_EQ(ui.touchControlsUI, run.touch);
    ASSERT_NE(ui.nearMissText, nullptr);
    EXPECT_FALSE(ui.nearMissText->activeSelf()) << "the near-miss pop-up is hidden at once";
    EXPECT_EQ(ui.nearMissText->name(), "NearMissUI");
    EXPECT_EQ(ui.timeAttackCountUI->name(), "TimeAttackTimeUI");
    EXPECT_EQ(ui.checkpointPassUI->name(), "CheckpointPassUI");
}

TEST(HeadsUpDisplay, PanelsFollowTheModeAndTheRoad) {
    struct Case {
        const char* name;
        bool timeAttack, oneWay, twoWay;
        bool timePanel, oncoming;
    };
    // The flags matter only when exactly one is set. With both or neither the oncoming panel is
    // not touched, so the last two rows expect true, the state the panel starts in. The time panel
    // depends on the time attack flag alone.
    const std::vector<Case> cases = {
        {"endless, one-way", false, true, false, false, false},
        {"time attack, two-way", true, false, true, true, true},
        {"both road flags: left as it was", false, true, true, false, true},
        {"no road flag: left as it was", true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two-way argument is a placeholder, since the configure callback below writes both
        // road flags, including pairs that the option alone cannot express.
        RunScene::Options o = mode(c.timeAttack, false);
        o.configure = [&c](RunScene& run) {
            run.settings->isOneWay = c.oneWay;
            run.settings->isTwoWay = c.twoWay;
        };
        RunScene run(o);
        // The pointer is taken before the frame that may switch the panel off, and it is still
        // good for reading the flag afterwards.
        GameObject* oncoming = RunScene::widget("OncomingUI");
        run.frames(1);
        EXPECT_EQ(run.display->timeAttackCountUI->activeSelf(), c.timePanel);
        EXPECT_EQ(run.display->checkpointPassUI->activeSelf(), c.timePanel) << "the pop-up follows the time panel";
        EXPECT_EQ(oncoming->activeSelf(), c.oncoming);
    }
}

TEST(HeadsUpDisplay, LabelsShowTheScoreTimeAndSpeedInTheirFormats) {
    PointSeparator dot;
    RunScene::Options o = mode(true, true);
    o.carAt = {-3.0f, 0.0f, 4.0f};  // 5 from the origin, in the oncoming lane
    RunScene run(o);
    run.frames(1, kFrame);
    // Losing one frame does not show at one decimal: 20 s less 1/64 s is about 19.98, which still
    // prints as 20.0.
    EXPECT_EQ(run.display->timeLeftText->text(), "20.0") << "the clock has started first";
    run.body->setVelocity({0.0f, 0.0f, 33.4f});
    // Called directly, so no physics step can change the velocity between setting it and reading
    // the label. 33.4 times the scale of 3 is 100.2: the label drops the decimals and reads 100,
    // while currentSpeed keeps the unrounded value.
    run.display->calcSpeedUI();
    EXPECT_EQ(run.display->speedText->text(), "100");
    EXPECT_FLOAT_EQ(run.display->currentSpeed(), 33.4f * 3.0f);
    run.body->setVelocity(glm::vec3(0.0f));
    // Put back on the start point so that the distance is again the square root of 9 + 16, which
    // the label must show as 5.0.
    run.car->transform().setPosition({-3.0f, 0.0f, 4.0f});
    run.frames(2, RunScene::kStep);
    EXPECT_EQ(run.display->speedText->text(), "0");
    // The score has to be worked out before the labels are refreshed, because the expected texts
    // below are formatted from the values this call leaves behind.
    run.score->CalculateScore();
    run.display->CalculateInGamePlayerScoreUI();
    EXPECT_EQ(run.display->distanceAmountText->text(), "5.0");
    EXPECT_EQ(run.display->onComingText->text(), engine::NumberFormat::fixed(run.score->onComingTimer(), 1));
    EXPECT_EQ(run.display->scoreText->text(), engine::NumberFormat::fixed(run.score->currentScore(), 1));
    EXPECT_EQ(run.display->highSpeedText->text(), "0.0");
    // 12.25 has an exact binary form, so it is a true tie at one decimal. Rounding halves to even
    // would print 12.2 instead of 12.3.
    run.clock->timer = 12.25f;
    run.frames(1, RunScene::kStep);
    // Refreshed in the physics step, before the clock's frame; an exact tie rounds away from zero.
    EXPECT_EQ(run.display->timeLeftText->text(), "12.3");
}

TEST(HeadsUpDisplay, TheFuelBarClosesItsShareOfTheGapEachStep) {
    struct Case {
        const char* name;
        float lerp;
        float afterOne, afterTwo;  // from a full bar toward a half-full tank
    };
    // Each step adds the share times the remaining gap, with the share held between 0 and 1. At
    // 0.25 the bar goes from 1 to 1 - 0.25 * 0.5 = 0.875, then to 0.875 - 0.25 * 0.375 = 0.78125.
    // The rows outside the range show the clamp: -1 acts as 0 and 4 acts as 1.
    const std::vector<Case> cases = {
        {"eases", 0.5f, 0.75f, 0.625f}, {"a quarter", 0.25f, 0.875f, 0.78125f}, {"never moves at 0", 0.0f, 1.0f, 1.0f},
        {"nor below 0", -1.0f, 1.0f, 1.0f}, {"jumps at 1", 1.0f, 0.5f, 0.5f}, {"and above 1", 4.0f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene::Options o;
        o.uiLerpSpeed = c.lerp;
        o.manager = false;  // nothing drains
        RunScene run(o);
        run.frames(1, RunScene::kStep);
        // Set by hand after a first step has passed, so the start of the easing is known and does
        // not depend on what that step did to the bar.
        run.display->fuelBarUI->setFillAmount(1.0f);
        run.fuel->fuel = 50.0f;
        run.frames(1, RunScene::kStep);
        EXPECT_FLOAT_EQ(run.display->fuelBarUI->fillAmount(), c.afterOne);
        run.frames(1, RunScene::kStep);
        EXPECT_FLOAT_EQ(run.display->fuelBarUI->fillAmount(), c.afterTwo);
    }
}

TEST(HeadsUpDisplay, BarsOfAScaleWithNoMaximumShowNothingRatherThanNaN) {
    RunScene::Options o;
    // At speed 1 the bar lands on its target in one step, so the fill that is read below is the
    // target itself and not a point on the way to it.
    o.uiLerpSpeed = 1.0f;
    o.manager = false;
    o.trafficCars = {{2.0f, 0.5f, 10.0f}};
    RunScene run(o);
    run.frames(1, RunScene::kStep);
    run.fuel->fuelMax = 0.0f;
    run.frames(1, RunScene::kStep);
    EXPECT_EQ(run.display->fuelBarUI->fillAmount(), 0.0f);
    run.collision->healthAmountMax = 0;
    // Raised by hand, so no contact has to change the health first. The fill is read with no frame
    // in between, which means the bar must already move during the raise.
    run.collision->OnCollision.raise();
    EXPECT_EQ(run.display->healthBar->fillAmount(), 0.0f);
    run.frames(2, kFrame);
    // A NaN target would never compare equal to the fill, and a routine waiting for that would
    // stay in the count. Zero shows that the easing has finished.
    EXPECT_EQ(run.engine.routineCount(), 0u);
}

TEST(HeadsUpDisplay, TheHealthBarEasesAfterEachHitAndItsRoutineEnds) {
    struct Case {
        const char* name;
        float lerp;
        int hits;
        int framesAtMost;  // until every easing routine has ended
    };
    // The limits leave room for the easing: halving twenty times shrinks a gap about a million
    // times, and 200 steps at 0.05 leave about 0.004 percent of it. At speed 0 the limit is 0
    // frames, because a routine that cannot close its gap would never end and so must not be
    // started.
    const std::vector<Case> cases = {
        {"one hit, halving the gap", 0.5f, 1, 20}, {"two hits run together", 0.5f, 2, 20},
        {"a slow bar still arrives", 0.05f, 1, 200}, {"a bar that cannot move starts nothing", 0.0f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene::Options o;
        o.uiLerpSpeed = c.lerp;
        o.trafficCars = {{2.0f, 0.5f, 10.0f}, {4.0f, 0.5f, 10.0f}};
        RunScene run(o);
        run.frames(1, kFrame);
        for (int i = 0; i < c.hits; ++i) {
            // Set again for each hit, so that every contact happens at 150 whatever the one before
            // did to the car. Each hit also uses its own traffic car.
            run.setSpeed(150.0f);
            run.contact(*run.traffic[static_cast<size_t>(i)]);
        }
        run.setSpeed(0.0f);  // stay behind the traffic: no removal routines of theirs
        // Read after the last hit, so with two hits this is the health that both routines have to
        // end on.
        const float target = run.collision->GetHealthAmountNormalized();
        int frames = 0;
        // The upper bound turns a routine that never ends into a failed check instead of a test
        // that hangs.
        while (run.engine.routineCount() > 0 && frames < 10000) {
            run.frames(1, kFrame);
            ++frames;
        }
        EXPECT_EQ(run.engine.routineCount(), 0u) << "no easing routine runs for ever";
        EXPECT_LE(frames, c.framesAtMost);
        // The comparison is exact on purpose. Closing a share of the gap each frame only comes
        // near the target, so the routine has to set the final value itself.
        if (c.lerp > 0.0f) EXPECT_EQ(run.display->healthBar->fillAmount(), target) << "snapped onto its target";
        else EXPECT_EQ(run.display->healthBar->fillAmount(), 1.0f);
    }
}

TEST(HeadsUpDisplay, TheNearMissPopUpShowsForHalfASecond) {
    RunScene::Options o;
    o.trafficCars = {{2.0f, 0.5f, 10.0f}};
    RunScene run(o);
    run.frames(1, kFrame);
    // The trigger exits below are direct calls with this collider, so their timing is set by the
    // test and not by where the cars are.
    auto& zoneExit = *run.traffic[0]->getComponent<engine::BoxCollider>();
    GameObject* popUp = run.display->nearMissText;
    run.collision->onTriggerExit(zoneExit);
    EXPECT_TRUE(popUp->activeSelf());
    // Half a second is 32 frames. The first exit is at frame 0 and the second at frame 16, so
    // their hides fall due at frames 32 and 48. The pop-up is still up at frame 31 and gone at
    // frame 32, which shows that a new near miss does not put off an earlier hide.
    run.frames(16, kFrame);
    run.collision->onTriggerExit(zoneExit);  // a second one within the half second
    run.frames(15, kFrame);
    EXPECT_TRUE(popUp->activeSelf());
    run.frames(1, kFrame);
    EXPECT_FALSE(popUp->activeSelf()) << "the first hide still comes at its time";
    run.frames(15, kFrame);
    // This third exit comes at frame 47 and its own hide is due at frame 79. The pop-up is
    // nevertheless gone by frame 49, because the second exit's hide at frame 48 is still pending
    // and takes it down.
    run.collision->onTriggerExit(zoneExit);
    EXPECT_TRUE(popUp->activeSelf());
    run.frames(2, kFrame);
    EXPECT_FALSE(popUp->activeSelf()) << "the second near miss's hide";
}

TEST(HeadsUpDisplay, TheEndOfARunHidesTheDisplayAndOpensTheCrashMenuTwoSecondsLater) {
    struct Case {
        // A pointer to a member lets the same steps run for each of the three end events, which
        // differ here only in the message they put on the crash menu.
        engine::Event game::GameManager::*event;
        const char* message;
    };
    const std::vector<Case> cases = {
        {&game::GameManager::OnEndNoHealth, "CRASHED !!!"},
        {&game::GameManager::OnEndNoTime, "TIME IS UP !!!"},
        {&game::GameManager::OnEndNoFuel, "NO FUEL !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        engine::Debug::Capture log;
        RunScene run;
        run.frames(1, kFrame);
        // Raising the event by hand skips the manager's own ending, so the flag that goes with it
        // has to be set here first.
        run.manager->gameHasEnded = true;
        (run.manager->*c.event).raise();
        EXPECT_FALSE(run.hud->activeSelf());
        EXPECT_FALSE(run.touch->activeSelf());
        EXPECT_EQ(run.endMessage->text(), c.message);
        // The display must hide during the raise itself, but the menu waits: 127 frames is one
        // short of two seconds, and the next frame completes them.
        run.frames(2 * 64 - 1, kFrame);
        EXPECT_FALSE(menuOpen(run));
        run.frames(1, kFrame);
        EXPECT_TRUE(menuOpen(run));
    }
}

TEST(HeadsUpDisplay, ACrashMenuDueAfterAContinueStaysClosed) {
    RunScene::Options o;
    o.ads = true;  // gives the continue the button asks for
    RunScene run(o);
    run.frames(1, kFrame);
    run.fuel->fuel = 0.0f;
    run.frames(1, kFrame);
    ASSERT_TRUE(run.manager->gameHasEnded);
    // Pressed well inside the two seconds after the end, while the crash menu is still due to
    // open.
    run.manager->ContinueADSButton();
    EXPECT_TRUE(run.hud->activeSelf());
    EXPECT_TRUE(run.touch->activeSelf());
    // Three seconds run past the moment the menu was due, so a delayed opening that ignored the
    // continue would be seen here.
    run.frames(3 * 64, kFrame);
    EXPECT_FALSE(menuOpen(run));
}

TEST(HeadsUpDisplay, TheCheckpointPopUpShowsTheRoundedTimeForOneSecond) {
    RunScene::Options o = mode(true, false);
    o.carAt = {0.0f, 0.0f, 0.0f};
    o.gates = true;
    o.gateDistanceMin = 500;  // each pass adds 10 s
    o.gateDistanceMax = 501;
    RunScene run(o);
    run.frames(1, kFrame);
    GameObject* popUp = run.display->checkpointPassUI;
    // Looked up once while the pop-up is active. The pointer is then used for every pass,
    // including those that start with the pop-up hidden.
    engine::Text* label = popUp->findChild("CheckpointTime")->getComponent<engine::Text>();
    ASSERT_TRUE(popUp->activeSelf()) << "in time attack it shows its scene text from the start";
    EXPECT_EQ(label->text(), "TIME: 20S");
    struct Case {
        float timerBefore;
        const char* text;  // after the 10 s bonus, rounded halves to even
    };
    // The first two rows tell the rounding apart: 17.5 + 10 = 27.5 goes up to 28, while 18.5 + 10
    // = 28.5 goes down to 28, where rounding halves up would give 29. 3.2 + 10 = 13.2 is the plain
    // case.
    for (const Case& c : {Case{17.5f, "TIME: 28S"}, Case{18.5f, "TIME: 28S"}, Case{3.2f, "TIME: 13S"}}) {
        // Set right before the pass, since a single frame of countdown would break the tie: 27.5
        // less 1/64 rounds to 27.
        run.clock->timer = c.timerBefore;
        run.passGate();
        EXPECT_TRUE(popUp->activeSelf());
        EXPECT_EQ(label->text(), c.text);
        run.frames(64, kFrame);
        EXPECT_FALSE(popUp->activeSelf()) << "hidden a second later";
    }
}

TEST(HeadsUpDisplay, MissingWidgetsAreEachReportedOnceAndTheRestRuns) {
    engine::Debug::Capture log;
    RunScene::Options o;
    o.widgets = false;
    o.trafficCars = {{2.0f, 0.5f, 10.0f}};
    RunScene run(o);
    // Twenty steps give the display many chances to miss the same widget, so a report made at each
    // refresh would push the counts below above one.
    run.frames(20, RunScene::kStep);
    run.setSpeed(150.0f);
    run.contact(*run.traffic[0]);
    run.collision->onTriggerExit(*run.traffic[0]->getComponent<engine::BoxCollider>());
    // Emptying the tank takes the display through the end of a run as well, so hiding panels and
    // opening the menu are also tried without widgets.
    run.fuel->fuel = 0.0f;
    run.frames(3 * 64, kFrame);
    EXPECT_EQ(run.display->currentSpeed(), 150.0f) << "the display speed does not need the label";
    EXPECT_EQ(run.collision->healthAmount, 80);
    EXPECT_TRUE(run.manager->gameHasEnded);
    EXPECT_EQ(log.count("InGamePlayerStatusUI: no active widget \"ScoreUI/Score\""), 1u);
    EXPECT_EQ(log.count("InGamePlayerStatusUI: no active widget \"NearMissUI\""), 1u);
    EXPECT_EQ(log.count("InGamePlayerStatusUI: no active widget \"FuelBarUI/FillBar\""), 1u);
    size_t widgetErrors = 0;
    // Each comparison adds 1 or 0, so the sum covers every lookup and not just the three named
    // above.
    for (const auto& line : log.lines()) widgetErrors += line.text.find("no active widget") != std::string::npos;
    EXPECT_EQ(widgetErrors, 13u) << "one line for each widget looked up";
    EXPECT_TRUE(menuOpen(run)) << "the crash menu still opens";
}

TEST(HeadsUpDisplay, MissingPartnersAreEachReportedOnce) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each one removes a single partner and leaves the others in place.
        void (*leaveOut)(RunScene::Options&);
        const char* error;
    };
    const std::vector<Case> cases = {
        {"no score", [](RunScene::Options& o) { o.score = false; },
         "InGamePlayerStatusUI: no RoadBonusScoreCalc; the score labels stay"},
        {"no clock", [](RunScene::Options& o) { o.clock = false; },
         "InGamePlayerStatusUI: no TimeAttackManager; the time label stays"},
        {"no tank", [](RunScene::Options& o) { o.fuel = false; },
         "InGamePlayerStatusUI: no PlayerCarFuelSystem; the fuel bar stays"},
        {"no condition", [](RunScene::Options& o) { o.collision = false; },
         "InGamePlayerStatusUI: no PlayerCollision; no near-miss pop-up and no health bar"},
        {"no run manager", [](RunScene::Options& o) { o.manager = false; },
         "InGamePlayerStatusUI: no GameManager; the end of the run is not shown"},
        {"no crash menu", [](RunScene::Options& o) { o.crashMenu = false; },
         "InGamePlayerStatusUI: no crash menu with an end message label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Debug::Capture log;
        RunScene::Options o;
        c.leaveOut(o);
        RunScene run(o);
        run.frames(30, RunScene::kStep);
        // The manager is null in the row that leaves it out. In the other rows the end is raised
        // twice, so a partner that is first missed at the end of a run must also be reported only
        // once.
        if (run.manager) {
            run.manager->gameHasEnded = true;
            run.manager->OnEndNoFuel.raise();
            run.manager->OnEndNoFuel.raise();
        }
        // Runs past the two-second wait for the crash menu, so anything reported at that point is
        // counted too.
        run.frames(3 * 64, kFrame);
        EXPECT_EQ(log.count(c.error), 1u);
    }
}

}  // namespace game_hud_test
