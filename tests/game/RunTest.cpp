// Run lifecycle: the start countdown, the three ends of a run and the continue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "support/RunScene.h"

namespace game_run_test {

using engine::GameObject;
using game::GameManager;
using testsupport::RunScene;

constexpr double kFrame = 1.0 / 64.0;  // exact in binary: 64 frames are exactly one second

// How often each end event of the manager was raised.
struct EndCounts {
    // The handlers keep this object's address, so an EndCounts must stay where it was built for as
    // long as the manager can raise an end.
    int health = 0, time = 0, fuel = 0;
    explicit EndCounts(GameManager& m) {
        m.OnEndNoHealth.subscribe(nullptr, [this] { ++health; });
        m.OnEndNoTime.subscribe(nullptr, [this] { ++time; });
        m.OnEndNoFuel.subscribe(nullptr, [this] { ++fuel; });
    }
    // Tells "ended exactly once" apart from a second end by a different source, which a single
    // counter would miss.
    int total() const { return health + time + fuel; }
};

// What the player sees of the countdown in one frame.
struct Moment {
    // The text is recorded even while the label is hidden, so "GO!" on screen and "GO!" left
    // behind on a hidden label are two different moments.
    std::string text;
    bool labelShown;
    bool held;     // the car's body is kinematic
    bool resumed;  // gameIsResumed
    // All four fields take part, so a change in any one of them starts a new stretch in watch().
    bool operator==(const Moment&) const = default;
};

Moment now(const RunScene& run) {
    return {run.countdownLabel->text(), run.countdownLabel->gameObject().activeSelf(), run.body->isKinematic(),
            run.manager->gameIsResumed};
}

// Runs frames and collapses what was seen into stretches of equal moments, with their lengths.
std::vector<std::pair<Moment, int>> watch(RunScene& run, int frames) {
    // Run-length coding of the frames: a countdown from one watched for 192 frames gives three
    // entries, "1" x64, "GO!" x64 and the released "GO!" x64.
    std::vector<std::pair<Moment, int>> out;
    for (int i = 0; i < frames; ++i) {
        // The frame runs before the look, so the state the scene was built in is never recorded.
        run.frames(1, kFrame);
        const Moment m = now(run);
        // Only the last stretch is compared. A state that comes back later opens a new entry,
        // which makes a one-frame flicker show up as extra stretches.
        if (out.empty() || !(out.back().first == m)) out.push_back({m, 0});
        ++out.back().second;
    }
    return out;
}

// Used as the failure message of the countdown tests, so a wrong sequence can be read in full, for
// example "'3' shown held x64; ".
std::string describe(const std::vector<std::pair<Moment, int>>& seen) {
    std::string s;
    for (const auto& [m, n] : seen)
        s += "'" + m.text + "'" + (m.labelShown ? " shown" : " hidden") + (m.held ? " held" : " free") +
             (m.resumed ? " live" : "") + " x" + std::to_string(n) + "; ";
    return s;
}

// The way out of each end source, and the end event it leads to.
enum class End { Wreck, Fuel, Time };

// Sets the cause of an end and lets the scene find it by itself; the manager is never told
// directly. The wreck needs at least one traffic car in the scene, which liveRun() provides.
void bringAbout(RunScene& run, End end) {
    switch (end) {
        case End::Wreck:
            // Health is put at zero first, so that the contact reported next meets a car with
            // nothing left.
            run.collision->healthAmount = 0;
            run.contact(*run.traffic.at(0));
            break;
        case End::Fuel: run.fuel->fuel = 0.0f; break;
        case End::Time: run.clock->timer = 0.0f; break;
    }
    // One frame is all an end source gets. The callers check the result straight after, so an end
    // that came a frame late would fail them.
    run.frames(1, kFrame);
}

// The car stands 3 to the side of the centre line, so a continue that sets it back to x = 0 makes
// a visible difference. The traffic car is what End::Wreck collides with.
RunScene::Options liveRun(bool timeAttack = false) {
    RunScene::Options o;
    o.timeAttack = timeAttack;
    o.carAt = {3.0f, 0.5f, 50.0f};
    o.trafficCars = {{2.0f, 0.5f, 60.0f}};
    return o;
}

// ---------------------------------------------------------------------------------------------
// Start countdown

TEST(RunLifecycle, CreatedWithBothFlagsDownAndAsTheSingleton) {
    RunScene::Options o;
    o.countdown = 3;
    RunScene run(o);
    EXPECT_EQ(GameManager::Instance, run.manager);
    EXPECT_FALSE(run.manager->gameHasEnded);
    EXPECT_FALSE(run.manager->gameIsResumed);
    EXPECT_EQ(run.manager->player, nullptr) << "found when it starts";
    // The car and its drive values are picked up in the first frame, not on creation. These three
    // values are what a continue has to give back after an end has zeroed them.
    run.frames(1, kFrame);
    EXPECT_EQ(run.manager->player, run.car);
    EXPECT_FLOAT_EQ(run.manager->initialAccelSpeed, 40.0f);
    EXPECT_FLOAT_EQ(run.manager->initialBrakeSpeed, -20.0f);
    EXPECT_FLOAT_EQ(run.manager->initialIdleSpeed, 5.0f);
}

TEST(RunLifecycle, CountdownShowsEachCountForOneSecondWithTheCarHeldThenGoes) {
    struct Case {
        const char* name;
        int count;
        std::vector<std::string> texts;
    };
    // Twelve covers a count of two digits, and one the shortest countdown that still shows a
    // number before "GO!".
    const std::vector<Case> cases = {
        {"three", 3, {"3", "2", "1", "GO!"}},
        {"one", 1, {"1", "GO!"}},
        {"twelve", 12, {"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "GO!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene::Options o;
        o.countdown = c.count;
        RunScene run(o);
        const int seconds = static_cast<int>(c.texts.size());
        // One second for each text and one more to see the released state: for "three" that is 4
        // texts, 320 frames and five stretches.
        const auto seen = watch(run, 64 * seconds + 64);
        // This has to stop the test on failure, because the loop below indexes the stretches by
        // text.
        ASSERT_EQ(seen.size(), c.texts.size() + 1) << describe(seen);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(seen[i].first, (Moment{c.texts[i], true, true, false})) << describe(seen);
            EXPECT_EQ(seen[i].second, 64) << c.texts[i] << " is shown for one second";
        }
        // Released one second after "GO!": label hidden, car free, run live.
        EXPECT_EQ(seen.back().first, (Moment{"GO!", false, false, true})) << describe(seen);
        EXPECT_FALSE(run.manager->gameHasEnded);
        // The countdown routine must have finished, not merely stopped changing the label.
        EXPECT_EQ(run.engine.routineCount(), 0u);
    }
}

TEST(RunLifecycle, ACountOfZeroOrLessReleasesTheCarAtOnce) {
    for (int count : {0, -1, -30}) {
        SCOPED_TRACE(count);
        RunScene::Options o;
        o.countdown = count;
        RunScene run(o);
        // A marker that is no countdown text: if the countdown wrote even one count or "GO!", the
        // marker would be gone after the frame.
        run.countdownLabel->setText("scene text");
        run.frames(1, kFrame);
        EXPECT_EQ(now(run), (Moment{"scene text", false, false, true}));
        EXPECT_EQ(run.engine.routineCount(), 0u) << "no countdown is left running";
    }
}

TEST(RunLifecycle, APauseHoldsTheCountdown) {
    RunScene::Options o;
    o.countdown = 3;
    RunScene run(o);
    // Half of the first count has passed when the pause begins, so both a lost and a restarted
    // second would show in the lengths below.
    run.frames(32, kFrame);
    run.engine.setTimeScale(0.0f);
    // Ten seconds of frames is far longer than the whole countdown, so a countdown that ignored
    // the time scale would have released the car by now.
    run.frames(64 * 10, kFrame);
    EXPECT_EQ(now(run), (Moment{"3", true, true, false}));
    run.engine.setTimeScale(1.0f);
    // Of these 256 frames, 32 finish "3" and 64 each go to "2", "1" and "GO!"; the last 32 are the
    // released state, which makes five stretches.
    const auto seen = watch(run, 64 * 4);
    ASSERT_EQ(seen.size(), 5u) << describe(seen);
    EXPECT_EQ(seen[0].second, 32) << "the rest of the first second";
    EXPECT_EQ(seen[4].first, (Moment{"GO!", false, false, true}));
}

TEST(RunLifecycle, WithoutACountdownLabelTheCountdownStillReleasesTheCar) {
    engine::Debug::Capture log;
    RunScene::Options o;
    o.countdown = 2;
    RunScene run(o);
    // Taken away after the scene is built but before the first frame, so the countdown begins
    // without it.
    run.manager->countdownTextUI = nullptr;
    // "2", "1" and "GO!" fill 192 frames and the release comes in the frame after them, hence the
    // extra one.
    run.frames(64 * 3 + 1, kFrame);
    EXPECT_TRUE(run.manager->gameIsResumed);
    EXPECT_FALSE(run.body->isKinematic());
    // Said once for the countdown, not again for each count.
    EXPECT_EQ(log.count("GameManager: no countdown label; the countdown runs unseen"), 1u);
}

TEST(RunLifecycle, WithoutAPlayerCarThereIsNoRunAndOneError) {
    engine::Debug::Capture log;
    engine::Engine e;
    e.beginConstruction();
    // Built on a bare engine instead of a RunScene, so the scene holds nothing but the manager.
    auto& m = engine::SceneManager::activeScene().createObject("GameManager").addComponent<GameManager>();
    m.gameCountdownAmount = 3;
    e.endConstruction();
    // About 4.7 s, longer than the 4 s that a countdown from three takes, so a run that was merely
    // late would be caught too.
    for (int i = 0; i < 300; ++i) e.frame(kFrame);
    EXPECT_FALSE(m.gameIsResumed);
    EXPECT_FALSE(m.enabled());
    EXPECT_EQ(log.count("GameManager: no player car with PlayerCarPhysics and a rigid body; no run"), 1u);
    m.PlayerReward_Continue();  // nothing to continue with: said once, no crash
    EXPECT_EQ(log.count("GameManager: no player car to continue with"), 1u);
}

// ---------------------------------------------------------------------------------------------
// Ends

TEST(RunLifecycle, EachEndSourceEndsTheRunOnceWithItsOwnEvent) {
    struct Case {
        const char* name;
        End end;
        bool timeAttack;
        int health, time, fuel;  // end events expected
    };
    const std::vector<Case> cases = {
        {"wreck", End::Wreck, false, 1, 0, 0},
        {"empty tank", End::Fuel, false, 0, 0, 1},
        {"clock", End::Time, true, 0, 1, 0},
        {"empty tank in time attack", End::Fuel, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene run(liveRun(c.timeAttack));
        // Subscribed before the first frame, so an end raised while the scene starts would be
        // counted as well.
        EndCounts ends(*run.manager);
        run.frames(1, kFrame);
        ASSERT_TRUE(run.manager->gameIsResumed);
        bringAbout(run, c.end);
        EXPECT_EQ(ends.health, c.health);
        EXPECT_EQ(ends.time, c.time);
        EXPECT_EQ(ends.fuel, c.fuel);
        EXPECT_TRUE(run.manager->gameHasEnded);
        EXPECT_FALSE(run.manager->gameIsResumed);
        // Compared exactly: an end sets the drive values to zero rather than letting them run
        // down.
        EXPECT_EQ(run.physics->accelSpeed, 0.0f);
        EXPECT_EQ(run.physics->brakeSpeed, 0.0f);
        EXPECT_EQ(run.physics->idleSpeed, 0.0f);
        // Every source again, and time to act on it: the run has ended already.
        for (End again : {End::Wreck, End::Fuel, End::Time}) {
            // In endless mode the clock is switched off, so there is no time end to try again.
            if (again == End::Time && !c.timeAttack) continue;
            bringAbout(run, again);
        }
        run.frames(64, kFrame);
        // Covers the first end, the repeats and the second of frames after them. The same source
        // firing twice and another source joining in would both raise the total.
        EXPECT_EQ(ends.total(), 1);
    }
}

TEST(RunLifecycle, OnlyTheEndSourcesThatAreOnAreListenedTo) {
    struct Case {
        const char* name;
        bool timeAttack;
        bool collisionOn, fuelOn;
        size_t wreck, time, fuel;  // the manager's subscriptions
    };
    const std::vector<Case> cases = {
        {"endless: no time end", false, true, true, 1, 0, 1},
        {"time attack: all three", true, true, true, 1, 1, 1},
        {"switched-off condition and tank", true, false, false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene::Options o = liveRun(c.timeAttack);
        o.display = false;  // the manager's are the only subscriptions left
        o.score = false;
        RunScene run(o);
        // Switched off before the first frame, because that is when the manager makes its
        // subscriptions.
        run.collision->setEnabled(c.collisionOn);
        run.fuel->setEnabled(c.fuelOn);
        run.frames(1, kFrame);
        // The test never touches the clock's switch; the mode alone decides it.
        EXPECT_EQ(run.clock->enabled(), c.timeAttack);
        EXPECT_EQ(run.collision->OnHealthZero.count(), c.wreck);
        EXPECT_EQ(run.clock->OnNoTimeLeft.count(), c.time);
        EXPECT_EQ(run.fuel->OnNoFuelLeft.count(), c.fuel);
    }
}

// ---------------------------------------------------------------------------------------------
// Continue

TEST(RunLifecycle, TheContinueButtonActsOnceAndOnlyAfterTheEnd) {
    engine::Debug::Capture log;
    RunScene::Options o = liveRun();
    o.ads = true;
    RunScene run(o);
    int asked = 0;
    // Counts the requests for a reward, which are made only when a press is accepted.
    run.manager->OnADSReward_Continue.subscribe(nullptr, [&] { ++asked; });
    run.frames(1, kFrame);
    run.manager->ContinueADSButton();  // live: ignored
    // A press during the run must not use up the continue, so the button has to stay usable.
    EXPECT_TRUE(run.continueButton->interactable());
    EXPECT_EQ(asked, 0);
    bringAbout(run, End::Fuel);
    // The whole chain runs inside this call: the button is spent, the request is raised, the ads
    // part logs and answers it, and the run is live again. No frame is needed in between.
    run.manager->ContinueADSButton();
    EXPECT_FALSE(run.continueButton->interactable()) << "one continue per scene load";
    EXPECT_FALSE(run.manager->gameHasEnded);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log.count("Showing ADS"), 1u);
    run.manager->ContinueADSButton();  // the second press finds the run not over
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log.count("Showing ADS"), 1u);
}

TEST(RunLifecycle, TheContinueRefillsSetsTheCarBackAndCountsDownFromThree) {
    struct Case {
        const char* name;
        bool timeAttack;
        End end;
        float timerAfter;
    };
    // In time attack the clock is set to 20 whatever it held: 35 s left becomes 20, not 55. In
    // endless mode the clock never started and stays at 0.
    const std::vector<Case> cases = {
        {"endless, after a wreck", false, End::Wreck, 0.0f},
        {"time attack, out of fuel with 35 s left", true, End::Fuel, 20.0f},
        {"time attack, out of time", true, End::Time, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene::Options o = liveRun(c.timeAttack);
        o.countdown = 1;
        o.ads = true;  // it answers the button's request with the continue
        RunScene run(o);
        // "1" and "GO!" take 128 frames, and the release follows in the next one.
        run.frames(64 * 2 + 1, kFrame);
        ASSERT_TRUE(run.manager->gameIsResumed);
        auto& zone = *run.traffic[0]->getComponent<engine::BoxCollider>();
        // Two exits from the zone of a traffic car make two near misses, which must still be there
        // after the continue.
        run.collision->onTriggerExit(zone);
        run.collision->onTriggerExit(zone);
        // Less than full, so the refill to 100 is also visible in the cases that do not end in a
        // wreck.
        run.collision->healthAmount = 35;
        if (c.timeAttack) run.clock->timer = 35.0f;
        bringAbout(run, c.end);
        ASSERT_TRUE(run.manager->gameHasEnded);
        // Gives the check for an upright car at the end something that had to be undone.
        run.car->transform().setRotation(engine::euler(0.0f, 20.0f, 70.0f));  // thrown about
        run.frames(128, kFrame);  // the crash menu is open
        const float distance = run.score->travelDistance();

        // Everything checked up to the loop is read without running a frame, so the continue must
        // have done it inside this call.
        run.manager->ContinueADSButton();
        EXPECT_FALSE(run.manager->gameHasEnded);
        // Unlike the first countdown, which keeps this flag down until the release, the continue
        // raises it while the car is still held. That is why the clock and the tank run during the
        // countdown.
        EXPECT_TRUE(run.manager->gameIsResumed) << "live from the first moment of the continue";
        EXPECT_EQ(run.collision->healthAmount, 100);
        EXPECT_FLOAT_EQ(run.fuel->fuel, 100.0f);
        EXPECT_TRUE(run.hud->activeSelf());
        EXPECT_TRUE(run.touch->activeSelf());
        EXPECT_FLOAT_EQ(run.physics->accelSpeed, 40.0f);
        EXPECT_FLOAT_EQ(run.physics->brakeSpeed, -20.0f);
        EXPECT_FLOAT_EQ(run.physics->idleSpeed, 5.0f);
        EXPECT_FLOAT_EQ(run.clock->timer, c.timerAfter);
        EXPECT_TRUE(run.body->isKinematic());
        // Nothing of the score is reset.
        EXPECT_EQ(run.collision->nearMissCounter(), 2);
        EXPECT_EQ(run.score->nearMiss(), 2);
        EXPECT_NEAR(run.score->travelDistance(), distance, 1e-4f);

        // Held at each step of the new countdown, free 4 s after the continue; the label, hidden
        // since the first countdown ended, stays hidden.
        for (int f = 1; f <= 64 * 4; ++f) {
            run.frames(1, kFrame);
            EXPECT_FALSE(run.countdownLabel->gameObject().activeSelf());
            // Looks at the first frame of each count (1, 65, 129 and 193) and at 255, the last
            // frame before the release.
            if (f % 64 == 1 || f == 64 * 4 - 1) {
                EXPECT_TRUE(run.body->isKinematic()) << "frame " << f;
            }
        }
        EXPECT_FALSE(run.body->isKinematic());
        EXPECT_EQ(run.countdownLabel->text(), "GO!");
        // Only the sideways offset changes, from 3 to 0; the car keeps its place along the road.
        const glm::vec3 p = run.car->transform().position();
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        EXPECT_NEAR(p.y, 0.5f, 1e-4f);
        EXPECT_NEAR(p.z, 50.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(run.car->transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-5f) << "upright";
        if (c.timeAttack) {
            // 20 s less the 4 s of the countdown.
            EXPECT_NEAR(run.clock->timer, 16.0f, 1e-3f) << "the clock ran during the countdown";
        }
        // A full tank of 100 loses 1 a second over the same 4 s.
        EXPECT_NEAR(run.fuel->fuel, 96.0f, 1e-3f) << "so did the tank, coasting";
    }
}

TEST(RunLifecycle, ASecondContinueHoldsTheCarUntilItsOwnCountdownEnds) {
    RunScene run(liveRun());
    run.frames(1, kFrame);
    bringAbout(run, End::Fuel);
    // Calls the reward directly, because the button accepts just one press and could not bring
    // about a second continue.
    run.manager->PlayerReward_Continue();
    run.frames(64 * 3, kFrame);
    run.manager->PlayerReward_Continue();  // the ads' close check does this 3 s later
    // The first countdown was due to end 64 frames after the second continue. The car is still
    // held after 255, so that end must not free it.
    run.frames(64 * 4 - 1, kFrame);
    EXPECT_TRUE(run.body->isKinematic());
    run.frames(1, kFrame);
    EXPECT_FALSE(run.body->isKinematic());
    // Neither of the two countdowns may be left running.
    EXPECT_EQ(run.engine.routineCount(), 0u);
}

TEST(RunLifecycle, AfterAContinueEachSourceEndsTheRunAgain) {
    struct Case {
        const char* name;
        bool timeAttack;
        End first, second;
        int health, time, fuel;  // end events expected over both ends
    };
    const std::vector<Case> cases = {
        {"wrecked twice", false, End::Wreck, End::Wreck, 2, 0, 0},
        {"dry twice", false, End::Fuel, End::Fuel, 0, 0, 2},
        {"out of time twice", true, End::Time, End::Time, 0, 2, 0},
        {"dry, then wrecked", true, End::Fuel, End::Wreck, 1, 0, 1},
        {"out of time, then dry", true, End::Time, End::Fuel, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene::Options o = liveRun(c.timeAttack);
        o.ads = true;
        RunScene run(o);
        // One counter over both ends, so the expected numbers are sums: "dry, then wrecked" gives
        // one fuel and one health event.
        EndCounts ends(*run.manager);
        run.frames(1, kFrame);
        bringAbout(run, c.first);
        ASSERT_EQ(ends.total(), 1);
        run.frames(128, kFrame);  // the crash menu is open
        run.manager->ContinueADSButton();
        ASSERT_FALSE(run.manager->gameHasEnded);
        run.frames(64 * 4 + 1, kFrame);  // the continue countdown
        // The second end should meet a car that drives freely, not one that is still held.
        ASSERT_FALSE(run.body->isKinematic());
        bringAbout(run, c.second);
        EXPECT_TRUE(run.manager->gameHasEnded);
        EXPECT_FALSE(run.manager->gameIsResumed);
        EXPECT_EQ(run.physics->accelSpeed, 0.0f);
        run.frames(64, kFrame);
        EXPECT_EQ(ends.health, c.health);
        EXPECT_EQ(ends.time, c.time);
        EXPECT_EQ(ends.fuel, c.fuel);
        EXPECT_FALSE(run.continueButton->interactable()) << "no second continue";
    }
}

TEST(RunLifecycle, AContinueWithPartsMissingDoesTheRestAndSaysWhatIsMissing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*leaveOut)(RunScene::Options&);
        const char* error;
    };
    const std::vector<Case> cases = {
        {"no crash menu", [](RunScene::Options& o) { o.crashMenu = false; }, "GameManager: no crash menu to hide"},
        {"no display", [](RunScene::Options& o) { o.display = false; },
         "GameManager: no InGamePlayerStatusUI; the running display stays hidden"},
        {"no reset button", [](RunScene::Options& o) { o.reset = false; },
         "GameManager: no PlayerCarResetButton; the car is not set back on the road"},
        {"no clock in time attack", [](RunScene::Options& o) { o.clock = false; },
         "GameManager: no TimeAttackManager; the clock is not set back"},
        {"no run settings", [](RunScene::Options& o) { o.settings = false; },
         "GameManager: no GameLevelSettings; the clock is not set back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the scene, so messages from building it are caught too.
        engine::Debug::Capture log;
        // Time attack for every case, since two of the messages concern setting the clock back.
        RunScene::Options o = liveRun(true);
        o.score = false;
        c.leaveOut(o);
        RunScene run(o);
        run.frames(1, kFrame);
        run.collision->healthAmount = 10;
        // The empty tank ends the run; the health of 10 set above is there only to make its refill
        // visible.
        run.fuel->fuel = 0.0f;
        run.frames(1, kFrame);
        ASSERT_TRUE(run.manager->gameHasEnded);
        run.manager->PlayerReward_Continue();
        // The second call meets the same gap again, and the message must still have been logged
        // only once.
        run.manager->PlayerReward_Continue();
        EXPECT_EQ(log.count(c.error), 1u);
        EXPECT_EQ(run.collision->healthAmount, 100);
        EXPECT_FLOAT_EQ(run.fuel->fuel, 100.0f);
        EXPECT_TRUE(run.manager->gameIsResumed);
        EXPECT_FLOAT_EQ(run.physics->accelSpeed, 40.0f);
    }
}

}  // namespace game_run_test
