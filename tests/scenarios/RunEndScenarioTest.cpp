// Whole runs of the forest map, headless, from the scene's first frame: the start countdown with
// the car held, and each of the three ends reached by plain input at the moment the rules give,
// with the end message on screen and the run report saying the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SimReport.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/hud/CrashMenuUI.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/scoring/CheckpointPoolSpawner.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"
#include "support/DriveRig.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace scenarios_run_end_scenario_test {

using testsupport::DriveRig;

constexpr double kGoAt = 3.0;    // "GO!" shows after "3", "2", "1"
constexpr double kLiveAt = 4.0;  // and the car goes a second later
// Each of the countdown's four one-second waits ends on the first frame at or past its second.
constexpr double kCountdownSlack = 5 * DriveRig::kFrame;

DriveRig::Options fromTheStart(const char* mode, const char* road = "one-way") {
    DriveRig::Options o;
    o.run.mode = mode;
    o.run.road = road;
    o.live = false;
    return o;
}

const game::GameManager& run() { return *game::GameManager::Instance; }

// Frames until the run has ended (or the limit); the time it ended.
double untilEnd(DriveRig& rig, double limit) {
    while (!run().gameHasEnded && rig.time() < limit) rig.frames(1);
    return rig.time();
}

nlohmann::ordered_json report() { return app::SimReport::collect({"ForestScene", 1, 0.0}); }

// What every end shows and reports the same way.
void expectEnded(const nlohmann::ordered_json& r, const char* reason, const char* message) {
    EXPECT_TRUE(r["gameHasEnded"].get<bool>());
    EXPECT_FALSE(r["gameIsResumed"].get<bool>());
    EXPECT_EQ(r["endReason"], reason);
    const engine::Text* shown = game::CrashMenuUI::Instance->endGameMessage;
    EXPECT_EQ(shown->text(), message);
    EXPECT_TRUE(shown->gameObject().activeInHierarchy()) << "the message is on screen";
    EXPECT_FALSE(game::InGamePlayerStatusUI::Instance->InGameUI->activeInHierarchy()) << "the running display is gone";
    EXPECT_FALSE(game::InGamePlayerStatusUI::Instance->touchControlsUI->activeInHierarchy());
}

// "3", "2", "1", "GO!" a second each while the car is held, gas or not; then it goes.
TEST(RunEndScenarioTest, TheCountdownHoldsTheCarForFourSeconds) {
    DriveRig rig(fromTheStart("endless"));
    rig.gas(1.0f);
    const engine::Text* label = run().countdownTextUI;
    const float startZ = rig.position().z;
    struct Moment {
        double at;
        const char* text;
    };
    const Moment moments[] = {{0.5, "3"}, {1.5, "2"}, {2.5, "1"}, {3.5, "GO!"}, {3.98, "GO!"}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        while (rig.time() < m.at) rig.frames(1);
        EXPECT_TRUE(label->gameObject().activeInHierarchy());
        EXPECT_EQ(label->text(), m.text);
        EXPECT_TRUE(rig.body().isKinematic());
        EXPECT_FALSE(run().gameIsResumed);
        EXPECT_NEAR(rig.position().z, startZ, 1e-4f) << "held in place with the gas down";
    }
    ASSERT_TRUE(rig.untilLive());
    std::printf("[ figures  ] the run went live at %.3f s\n", rig.time());
    EXPECT_NEAR(rig.time(), kLiveAt, kCountdownSlack);
    EXPECT_FALSE(label->gameObject().activeInHierarchy()) << "the label goes with the car";
    EXPECT_FALSE(rig.body().isKinematic());
    rig.seconds(1.0);
    EXPECT_GT(rig.position().z, startZ + 5.0f) << "released, it drives";
}

// The clock starts at 20 with the run live and nothing else changes it: time is up 20 s later.
TEST(RunEndScenarioTest, TimeAttackWithNoInputEndsByTimeTwentySecondsAfterTheStart) {
    DriveRig rig(fromTheStart("time-attack"));
    ASSERT_TRUE(rig.untilLive());
    const double live = rig.time();
    EXPECT_NEAR(live, kLiveAt, kCountdownSlack);
    const double end = untilEnd(rig, 40.0);
    std::printf("[ figures  ] time attack, no input: live at %.3f s, time up at %.3f s (GO! at %.0f s)\n", live, end,
                kGoAt);
    EXPECT_NEAR(end - live, 20.0, 2 * DriveRig::kFrame);
    const auto r = report();
    expectEnded(r, "time", "TIME IS UP !!!");
    EXPECT_EQ(r["timer"].get<double>(), 0.0);
    EXPECT_NEAR(r["fuel"].get<double>(), 100.0 - 20.0, 0.05) << "20 s of coasting";
    EXPECT_EQ(r["healthAmount"].get<int>(), 100);
    EXPECT_LT(r["score"]["travelDistance"].get<double>(), 1.0) << "it stood at the start";
    EXPECT_EQ(r["score"]["checkPointAmount"].get<int>(), 0);
}

// No clock in endless; the tank drains 1 a second with no pedal and is dry 100 s into the run.
TEST(RunEndScenarioTest, EndlessWithNoInputEndsByFuelAHundredSecondsIntoTheRun) {
    DriveRig rig(fromTheStart("endless"));
    ASSERT_TRUE(rig.untilLive());
    const double live = rig.time();
    const double end = untilEnd(rig, 130.0);
    std::printf("[ figures  ] endless, no input: live at %.3f s, dry at %.3f s (GO! at %.0f s)\n", live, end, kGoAt);
    EXPECT_NEAR(end - live, 100.0, 2 * DriveRig::kFrame);
    const auto r = report();
    expectEnded(r, "fuel", "NO FUEL !!!");
    EXPECT_EQ(r["fuel"].get<double>(), 0.0);
    EXPECT_EQ(r["timer"].get<double>(), 0.0) << "the clock never ran";
    EXPECT_EQ(r["healthAmount"].get<int>(), 100);
    EXPECT_EQ(r["fuelPickups"].get<int>(), 0);
}

// Time attack on an empty road, gas held: the first gate at 400, then one every few hundred units,
// each adding the time its next gate's distance earns; the run goes on while the car keeps up.
TEST(RunEndScenarioTest, GatesPassedAtSpeedKeepATimeAttackRunGoing) {
    DriveRig::Options o = DriveRig::emptyRoad();
    o.run.mode = "time-attack";
    DriveRig rig(o);
    const game::TimeAttackManager& clock = *game::TimeAttackManager::Instance;
    const game::RoadBonusScoreCalc& score = *game::RoadBonusScoreCalc::Instance;
    const engine::GameObject* popUp = engine::GameObject::find("CheckpointPassUI");
    ASSERT_NE(popUp, nullptr);
    rig.gas(1.0f);
    int passes = 0;
    double firstPassZ = 0.0;
    float last = clock.timer;
    while (rig.time() < 90.0 && !run().gameHasEnded) {
        game::PlayerCarFuelSystem::Instance->fuel = 100.0f;  // about the clock, not the tank
        rig.frames(1);
        const float added = clock.timer - last + static_cast<float>(DriveRig::kFrame);
        last = clock.timer;
        if (score.checkPointAmount() == passes) continue;
        SCOPED_TRACE(rig.time());
        ++passes;
        if (passes == 1) firstPassZ = rig.position().z;
        EXPECT_GE(clock.checkpointDistance(), 340.0f);
        EXPECT_LT(clock.checkpointDistance(), 660.0f);
        EXPECT_NEAR(added, game::TimeAttackManager::bonusFor(clock.checkpointDistance()), 1e-3f);
        EXPECT_TRUE(popUp->activeInHierarchy());
        EXPECT_EQ(popUp->getComponentInChildren<engine::Text>()->text().rfind("TIME: ", 0), 0u);
    }
    std::printf("[ figures  ] time attack, gas held on an empty road: %d gates in %.0f s, %.1f s left\n", passes,
                rig.time(), clock.timer);
    EXPECT_FALSE(run().gameHasEnded);
    EXPECT_NEAR(firstPassZ, 400.0, 8.0) << "the first gate";
    EXPECT_GE(passes, 8);
    EXPECT_EQ(report()["score"]["checkPointAmount"].get<int>(), passes);
}

// Gas held into the oncoming half of a two-way road: the standing oncoming cars wreck the car in
// the end. The score counted the oncoming stretch, the speeding and the distance on the way.
TEST(RunEndScenarioTest, GasHeldIntoOncomingTrafficEndsByHealth) {
    DriveRig rig(fromTheStart("endless", "two-way"));
    ASSERT_TRUE(rig.untilLive());
    const game::RoadBonusScoreCalc& score = *game::RoadBonusScoreCalc::Instance;
    double oncoming = 0.0, speeding = 0.0;
    int hits = 0, lastHealth = 100;
    rig.gas(1.0f);
    rig.steer(-1.0f);  // briefly, over into the oncoming half; then straight on
    while (!run().gameHasEnded && rig.time() < 200.0) {
        if (rig.position().x < -2.5f) rig.steer(0.0f);
        rig.frames(1);
        // The frame is a physics step and a bit; the score looks at each step.
        if (rig.position().x < 0.0f) oncoming += DriveRig::kFrame;
        if (rig.displaySpeed() > score.highSpeedBarrier()) speeding += DriveRig::kFrame;
        const int health = game::PlayerCollision::Instance->healthAmount;
        hits += health < lastHealth;
        lastHealth = health;
    }
    const double end = rig.time();
    ASSERT_TRUE(run().gameHasEnded) << "still going at " << end << " s";
    const auto r = report();
    const auto& s = r["score"];
    std::printf("[ figures  ] gas into oncoming traffic: wrecked at %.2f s after %d hits, x %.1f; distance %.0f, "
                "oncoming %.2f s (+%.2f running), speeding %.2f s (+%.2f), near misses %d\n",
                end, hits, rig.position().x, s["travelDistance"].get<double>(), s["finalTimeInOnComing"].get<double>(),
                score.onComingTimer(), s["finalSpeedingTime"].get<double>(), score.highSpeedTimer(),
                s["nearMiss"].get<int>());
    expectEnded(r, "health", "CRASHED !!!");
    EXPECT_EQ(r["healthAmount"].get<int>(), 0);
    EXPECT_GE(hits, 5) << "100 health in hits of 20 or 5";
    // Banked or still running, every stretch is in the score.
    EXPECT_GT(oncoming, 2.0);
    EXPECT_NEAR(s["finalTimeInOnComing"].get<double>() + score.onComingTimer(), oncoming, 0.25);
    EXPECT_GT(speeding, 1.0);
    EXPECT_NEAR(s["finalSpeedingTime"].get<double>() + score.highSpeedTimer(), speeding, 0.25);
    // Measured in the last physics step, up to a step's travel before the frame ended.
    EXPECT_NEAR(s["travelDistance"].get<double>(), glm::length(rig.position()), 0.02 * rig.speed() + 1.5);
    EXPECT_GT(s["travelDistance"].get<double>(), 300.0);
    EXPECT_EQ(s["nearMiss"], r["nearMissCounter"]);
    EXPECT_GE(s["nearMiss"].get<int>(), hits) << "every car touched also left the zone";
}

// The same ends through `overtake sim`, as a script or a person reading the report sees them.
TEST(RunEndScenarioTest, TheSimReportSaysWhetherAndHowTheRunEnded) {
    struct Case {
        const char* name;
        const char* args;
        bool ended;
        const char* reason;  // nullptr: null in the report
    };
    const Case cases[] = {
        {"live", "--seconds 10", false, nullptr},
        {"time is up", "--mode time-attack --seconds 25", true, "time"},
        {"the tank is dry", "--seconds 105", true, "fuel"},
    };
    testsupport::TempDataDir data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = testsupport::runOvertake(std::string("sim --scene ForestScene --report - --data-dir '") +
                                                data.path().string() + "' " + c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["gameHasEnded"].get<bool>(), c.ended);
        EXPECT_EQ(j["gameIsResumed"].get<bool>(), !c.ended);
        if (c.reason) EXPECT_EQ(j["endReason"], c.reason);
        else EXPECT_TRUE(j["endReason"].is_null());
        for (const char* key : {"healthAmount", "nearMissCounter", "fuel", "fuelPickups", "timer", "score"})
            EXPECT_TRUE(j.contains(key)) << key;
        for (const char* key : {"travelDistance", "currentScore", "finalTimeInOnComing", "finalSpeedingTime", "nearMiss",
                                "checkPointAmount"})
            EXPECT_TRUE(j["score"].contains(key)) << key;
    }
    // The menu has no run: its keys are left out.
    const auto menu = testsupport::runOvertake("sim --scene MainMenuScene --seconds 1 --report - --data-dir '" +
                                               data.path().string() + "'");
    ASSERT_EQ(menu.status, 0) << menu.err;
    const auto m = nlohmann::json::parse(menu.out);
    for (const char* key : {"gameHasEnded", "gameIsResumed", "endReason", "healthAmount", "fuel", "timer", "score"})
        EXPECT_FALSE(m.contains(key)) << key;
}

}  // namespace scenarios_run_end_scenario_test
