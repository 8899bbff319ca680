// Scoring and modes: the run configuration, the run score, checkpoint gates and the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/flow/GameManager.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/CheckpointManager.h"
#include "game/scoring/CheckpointPoolSpawner.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/scoring/GameModeManager.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/scoring/TimeAttackManager.h"
#include "support/RunScene.h"

namespace game_scoring_test {

using engine::GameObject;
using game::GameLevelSettings;
using game::GameModeManager;
using game::SaveManager;
using game::TimeAttackManager;

// An empty data folder of its own, so no save file is read or written elsewhere.
struct TempDataDir {
    // The name is made of the process id and the running test, so tests run side by side in
    // several processes do not share a folder. Two of these alive in one test would share it, and
    // the first to go would delete it under the other. One can be made only while a test runs, as
    // there is no current test info otherwise.
    std::filesystem::path dir;
    TempDataDir() {
        dir = std::filesystem::temp_directory_path() /
              ("overtake-scoring-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left after a crash.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::setDataDirOverride(dir);
    }
    ~TempDataDir() {
        // The override goes before the folder, so the data path never points at a deleted
        // directory.
        engine::Application::clearDataDirOverride();
        std::filesystem::remove_all(dir);
    }
};

// Plain numbers instead of the enums, so that a case can store values that no enumerator has, such
// as 7 or -1.
struct Choices {
    int mode, condition, dayTime, weather;
};

struct SettingsRig {
    // Declared before the engine, and so built before it and destroyed after it: the folder is
    // there for as long as any component lives.
    TempDataDir data;
    engine::Engine engine;
    TimeAttackManager* clock = nullptr;
    engine::Light* sun = nullptr;
    engine::Light* lamp = nullptr;
    GameLevelSettings* settings = nullptr;

    // Builds, in this order, the save data (if choices are given), the clock (if wanted), two
    // lights and the settings with the given scene values of the flags.
    SettingsRig(const Choices* choices, bool clockStartsEnabled, bool sceneFlags, bool withClock = true) {
        engine.beginConstruction();
        engine::Scene& s = engine::SceneManager::activeScene();
        // A null pointer leaves the SaveManager out altogether, which is not the same as stored
        // zeros.
        if (choices) {
            auto& save = s.createObject("SaveManager").addComponent<SaveManager>();
            save.currentGameModeIndex = choices->mode;
            save.currentConditionIndex = choices->condition;
            save.currentDayTimeIndex = choices->dayTime;
            save.currentWeatherIndex = choices->weather;
        }
        if (withClock) {
            clock = &s.createObject("TimeAttackManager").addComponent<TimeAttackManager>();
            // Gives the clock the switch position that the settings, made later, have to correct:
            // on in a scene that is not time attack, or off in one that is.
            clock->setEnabled(clockStartsEnabled);
        }
        // The order of the two lights matters: the settings are expected to take the first one as
        // the scene's light and leave the lamp alone.
        sun = &s.createObject("Directional Light").addComponent<engine::Light>();
        lamp = &s.createObject("Lamp").addComponent<engine::Light>(engine::Light::Type::Point);
        settings = &s.createObject("GameLevelSettings").addComponent<GameLevelSettings>();
        // Sets one flag of each pair; the opposite ones keep their defaults. With true, the scene
        // starts as endless, two-way and night.
        settings->isEndless = settings->isTwoWay = settings->isNight = sceneFlags;
        // The stored choices have been applied when this returns, before any frame; the tests read
        // the flags right after building the rig.
        engine.endConstruction();
    }
    // The static pointer would outlive the component it points to. This body runs before the
    // members are destroyed, so the pointer is cleared first, and a later rig without choices does
    // not meet an old manager.
    ~SettingsRig() { SaveManager::Instance = nullptr; }
};

constexpr glm::vec4 kDayLight{1.0f, 0.9788977f, 0.9292453f, 1.0f};
constexpr glm::vec4 kDayAmbient{0.6886792f, 0.606058f, 0.5489943f, 1.0f};
constexpr glm::vec4 kNightLight{0.24f, 0.58f, 0.73f, 1.0f};
constexpr glm::vec4 kNightAmbient{0.1585084f, 0.1647939f, 0.245283f, 1.0f};

// The rig and the save data hold these choices as bare integers, so reordering the enumerators
// would silently turn one stored choice into another.
TEST(RunConfiguration, EnumNumbersAreThoseOfTheSaveData) {
    EXPECT_EQ(static_cast<int>(GameModeManager::GameMode::Endless), 0);
    EXPECT_EQ(static_cast<int>(GameModeManager::GameMode::TimeAttack), 1);
    EXPECT_EQ(static_cast<int>(GameModeManager::GameMode::Battle), 2);
    EXPECT_EQ(static_cast<int>(GameModeManager::Condition::TwoWay), 1);
    EXPECT_EQ(static_cast<int>(GameModeManager::DayTime::Night), 1);
    EXPECT_EQ(static_cast<int>(GameModeManager::Map::City), 1);
    EXPECT_EQ(static_cast<int>(GameModeManager::Map::Beach), 2);
    EXPECT_EQ(static_cast<int>(GameModeManager::Weather::Rainy), 1);
}

// The asserted defaults are the enumerators one gets with nothing chosen: an endless, one-way,
// sunny day in the forest.
TEST(RunConfiguration, GameModeManagerIsASingletonWithZeroDefaults) {
    engine::Engine e;
    e.beginConstruction();
    auto& m = engine::SceneManager::activeScene().createObject("GameModeManager").addComponent<GameModeManager>();
    e.endConstruction();
    EXPECT_EQ(GameModeManager::Instance(), &m);
    EXPECT_EQ(m.gameMode, GameModeManager::GameMode::Endless);
    EXPECT_EQ(m.condition, GameModeManager::Condition::OneWay);
    EXPECT_EQ(m.weather, GameModeManager::Weather::Sunny);
    EXPECT_EQ(m.dayTime, GameModeManager::DayTime::Day);
    EXPECT_EQ(m.map, GameModeManager::Map::Forest);
}

// Each stored choice sets its pair of flags, the clock and the lighting; unknown values leave
// the scene's own values, but the clock runs only in time attack; the weather changes nothing.
TEST(RunConfiguration, FlagsClockAndLightsForEachStoredChoice) {
    // Read from a fresh light, so the test does not repeat the engine's default colour.
    const glm::vec4 defaultLight = engine::Light().color;
    struct Case {
        const char* name;
        Choices choices;
        bool clockStartsEnabled;
        bool sceneFlags;  // scene's starting value of isEndless, isTwoWay and isNight
        bool endless, timeAttack, oneWay, twoWay, day, night;
        bool clockEnabled;
        glm::vec4 light;
        glm::vec4 ambient;  // w = 0: the scene's default stays
    };
    // In the case of unknown values, mode 2 has an enumerator but no flags of its own. The scene's
    // endless, two-way and night therefore stay, while the clock, which started switched on, is
    // still switched off.
    const std::vector<Case> cases = {
        {"endless, two-way, night", {0, 1, 1, 0}, true, false, true, false, false, true, false, true, false,
         kNightLight, kNightAmbient},
        {"time attack, one-way, day", {1, 0, 0, 0}, false, false, false, true, true, false, true, false, true,
         kDayLight, kDayAmbient},
        {"rainy changes nothing", {0, 1, 1, 1}, true, false, true, false, false, true, false, true, false, kNightLight,
         kNightAmbient},
        {"endless, one-way, day over scene flags", {0, 0, 0, 0}, true, true, true, false, true, false, true, false,
         false, kDayLight, kDayAmbient},
        {"unknown values keep the scene's flags but stop the clock", {2, 5, 7, 0}, true, true, true, false, false, true,
         false, true, false, defaultLight, {0, 0, 0, 0}},
        {"a negative mode number starts no hidden clock", {-1, 0, 0, 0}, true, false, false, false, true, false,
         true, false, false, kDayLight, kDayAmbient},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass builds and destroys a whole rig, so neither the data folder nor the singletons
        // of one case reach the next.
        SettingsRig rig(&c.choices, c.clockStartsEnabled, c.sceneFlags);
        const GameLevelSettings& s = *rig.settings;
        EXPECT_EQ(GameLevelSettings::Instance, rig.settings);
        EXPECT_EQ(s.sceneLight, rig.sun);  // the first light of the scene
        EXPECT_EQ(s.isEndless, c.endless);
        EXPECT_EQ(s.isTimeAttack, c.timeAttack);
        EXPECT_EQ(s.isOneWay, c.oneWay);
        EXPECT_EQ(s.isTwoWay, c.twoWay);
        EXPECT_EQ(s.isDay, c.day);
        EXPECT_EQ(s.isNight, c.night);
        EXPECT_EQ(rig.clock->enabled(), c.clockEnabled);
        EXPECT_EQ(rig.sun->color, c.light);
        // Only the sun takes the colour of the time of day; the second light must come through
        // untouched.
        EXPECT_EQ(rig.lamp->color, defaultLight);
        // The default is also expected right after a case that set the day colour, so every new
        // rig has to begin with fresh render settings.
        if (c.ambient.w != 0.0f)
            EXPECT_EQ(engine::RenderSettings::current().ambientLight, c.ambient);
        else
            EXPECT_EQ(engine::RenderSettings::current().ambientLight, engine::RenderSettings().ambientLight);
    }
}

TEST(RunConfiguration, FlagsAreSettledBeforeAnyComponentStarts) {
    // All three choices differ from zero, so none of the flags below could be up merely because
    // nothing was read.
    const Choices choices{1, 1, 1, 0};
    SettingsRig rig(&choices, false, false);
    // No frame has run: the flags are already there for every start hook to read.
    EXPECT_EQ(rig.engine.frameCount(), 0u);
    EXPECT_TRUE(rig.settings->isTimeAttack && rig.settings->isTwoWay && rig.settings->isNight);
    // Shows that the flags were set in the construction phase and not by the component's own
    // start, which would leave other components' starts dependent on order.
    EXPECT_FALSE(rig.settings->started());
}

TEST(RunConfiguration, WithoutClockOrSaveDataTheSceneStillLoads) {
    {
        engine::Debug::Capture log;
        // The inner block ends this rig before the next one is made; both would otherwise use the
        // same data folder, as they belong to one test.
        SettingsRig rig(nullptr, true, true);  // no save data: the scene's flags stay
        EXPECT_TRUE(rig.settings->isEndless && rig.settings->isTwoWay && rig.settings->isNight);
        EXPECT_FALSE(rig.clock->enabled()) << "the scene is not in time attack";
        EXPECT_EQ(log.count("GameLevelSettings: no save data; the scene's own flags stay"), 1u);
    }
    const Choices choices{1, 0, 0, 0};
    SettingsRig noClock(&choices, true, false, /*withClock=*/false);
    EXPECT_TRUE(noClock.settings->isTimeAttack && noClock.settings->isOneWay && noClock.settings->isDay);
    // Also shows that the clock of the first rig did not leave its pointer behind.
    EXPECT_EQ(TimeAttackManager::Instance, nullptr);
}

// =============================================================================================
// Run score, checkpoint gates and the time-attack clock.

using testsupport::RunScene;
constexpr double kFrame64 = 1.0 / 64.0;  // exact in binary

// A run on the centre line at ground height (distances to gates are exact), with the gate pool.
RunScene::Options gateRun(bool timeAttack = true, int distance = 300, int countdown = 0) {
    RunScene::Options o;
    o.timeAttack = timeAttack;
    o.carAt = {0.0f, 0.0f, 0.0f};
    o.countdown = countdown;
    o.gates = true;
    // The maximum lies one above the minimum, which leaves a single whole distance to draw, so the
    // tests can expect an exact position for the next gate.
    o.gateDistanceMin = distance;
    o.gateDistanceMax = distance + 1;
    return o;
}

TEST(RunScore, BarriersAreSharesOfTheTopDriveValueOnTheDisplayScale) {
    struct Case {
        float accel, high, low;
    };
    // The top drive value is first multiplied by the display's 3, then the barriers are 85 and 40
    // percent of it: 40 becomes 120, which gives 102 and 48.
    for (const Case& c : {Case{40.0f, 102.0f, 48.0f}, Case{10.0f, 25.5f, 12.0f}, Case{0.0f, 0.0f, 0.0f}}) {
        RunScene::Options o;
        o.accelSpeed = c.accel;
        RunScene run(o);
        EXPECT_EQ(game::RoadBonusScoreCalc::Instance, run.score);
        run.frames(1);
        EXPECT_FLOAT_EQ(run.score->highSpeedBarrier(), c.high) << c.accel;
        EXPECT_FLOAT_EQ(run.score->lowSpeedBarrier(), c.low) << c.accel;
        EXPECT_EQ(run.score->playerPhysics, run.physics);
    }
}

TEST(RunScore, TheDisplayStartsBeforeTheScoreWhicheverIsMadeFirst) {
    // The score made before the display: the execution order still starts the display first, so
    // the barriers see its multiplier of 3.
    RunScene::Options o;
    // Both standard parts are left out, so that the two made below, in the opposite order, are the
    // only ones.
    o.score = false;
    o.display = false;
    o.extra = [](engine::Scene& s) {
        s.createObject("EarlyScore").addComponent<game::RoadBonusScoreCalc>();
        s.createObject("LateDisplay").addComponent<game::InGamePlayerStatusUI>();
    };
    RunScene run(o);
    run.frames(1);
    // 40 times 3 times 0.85. The value can only come out if the display had started by the time
    // the score worked out its barriers.
    EXPECT_FLOAT_EQ(game::RoadBonusScoreCalc::Instance->highSpeedBarrier(), 102.0f);
    EXPECT_FLOAT_EQ(game::InGamePlayerStatusUI::Instance->speedMultiplierUI(), 3.0f);
}

TEST(RunScore, InRunScoreIsAQuarterOfTheDistancePlusTheCurrentStretches) {
    RunScene::Options o;
    o.twoWay = true;
    o.carAt = {-10.0f, 0.0f, 0.0f};  // drifted sideways: the distance counts X too
    RunScene run(o);
    run.frames(1);
    // Speeds here are on the display scale, three times the movement along the road, so 150 gives
    // 50 a second.
    run.setSpeed(150.0f);  // 50 a second along the road, above the barrier
    // The default step is a fiftieth of a second, so this is one second. The oncoming timer has
    // one step more, 1.02, because the car was already left of the centre in the frame before it
    // got its speed.
    run.frames(50);
    EXPECT_NEAR(run.score->highSpeedTimer(), 1.0f, 1e-4f);
    EXPECT_NEAR(run.score->onComingTimer(), 1.02f, 1e-4f) << "left of the centre from the first step";
    // Each step scores before the world moves the car and before its timers move on.
    run.score->CalculateScore();
    EXPECT_FLOAT_EQ(run.score->travelDistance(), glm::length(run.car->transform().position()));
    EXPECT_NEAR(run.score->travelDistance(), std::sqrt(10.0f * 10.0f + 50.0f * 50.0f), 1e-3f);
    // In numbers: a distance of about 50.99 gives 12.75, and the two timers add 1 and 1.02, about
    // 14.77 in all.
    EXPECT_FLOAT_EQ(run.score->currentScore(),
                    run.score->travelDistance() * 0.25f + run.score->highSpeedTimer() + run.score->onComingTimer());
    EXPECT_EQ(run.score->finalSpeedingTime(), 0.0f) << "a running stretch is not banked";
    EXPECT_EQ(run.score->finalTimeInOnComing(), 0.0f);
}

TEST(RunScore, HighSpeedTimeRunsStrictlyAboveTheBarrierAndIsBankedBelowIt) {
    struct Case {
        const char* name;
        float speed;
        float timer;        // after 25 steps at that speed, having had 1 s above the barrier
        float banked;
        int high, low;      // events during those 25 steps
    };
    // 60 lies above the low barrier of 48 and is still banked, with OnLowSpeed raised: the upper
    // barrier of 102 alone divides the two sides. Exactly at 102 neither side applies, so the
    // timer keeps its 1 s and no event is raised.
    const std::vector<Case> cases = {
        {"above", 120.0f, 1.5f, 0.0f, 25, 0},
        {"exactly at the barrier: nothing", 102.0f, 1.0f, 0.0f, 0, 0},
        {"below: banked", 60.0f, 0.0f, 1.0f, 0, 25},
        {"standing: banked", 0.0f, 0.0f, 1.0f, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene run;
        run.frames(1);
        run.setSpeed(120.0f);
        run.frames(50);
        int high = 0, low = 0;
        // Subscribed after the first second, so only the 25 steps at the new speed are counted.
        // The events come on every step, not once when the barrier is crossed.
        run.score->OnHighSpeed.subscribe(nullptr, [&](engine::Component* s, const engine::EventArgs&) {
            EXPECT_EQ(s, run.score);
            ++high;
        });
        run.score->OnLowSpeed.subscribe(nullptr, [&](engine::Component*, const engine::EventArgs&) { ++low; });
        run.setSpeed(c.speed);
        run.frames(25);
        EXPECT_NEAR(run.score->highSpeedTimer(), c.timer, 1e-4f);
        // Banking moves the stretch: the timer drops to zero and its second appears in the total.
        // While the car stays fast, the total remains at zero.
        EXPECT_NEAR(run.score->finalSpeedingTime(), c.banked, 1e-4f);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(low, c.low);
    }
}

TEST(RunScore, OncomingTimeOnlyOnATwoWayRoadLeftOfTheCentreLine) {
    struct Case {
        const char* name;
        bool twoWay;
        float x;
        float timer, banked;  // after 1 s left of the centre, then 0.5 s at x
    };
    // The centre line itself does not count as oncoming: at x = 0 the stretch ends and is banked,
    // just as on the right-hand side.
    const std::vector<Case> cases = {
        {"two-way, still left", true, -2.0f, 1.5f, 0.0f},
        {"two-way, back on the centre line: banked", true, 0.0f, 0.0f, 1.0f},
        {"two-way, right: banked", true, 2.0f, 0.0f, 1.0f},
        {"one-way: never counts", false, -2.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene::Options o;
        o.twoWay = c.twoWay;
        o.carAt = {-3.0f, 0.5f, 0.0f};
        RunScene run(o);
        run.frames(50);
        // Moves the car directly instead of steering it, so the change of side falls between two
        // steps and the times come out whole.
        run.car->transform().setPosition({c.x, 0.5f, 0.0f});
        run.frames(25);
        EXPECT_NEAR(run.score->onComingTimer(), c.timer, 1e-4f);
        EXPECT_NEAR(run.score->finalTimeInOnComing(), c.banked, 1e-4f);
    }
}

TEST(RunScore, KeepsCountingDuringTheCountdownAndAfterTheEnd) {
    // The score never looks at the run's flags: a car held by the countdown, or rolling on after
    // the end, still earns oncoming time and, slow, hears OnLowSpeed on every step.
    struct Case {
        const char* name;
        bool ended;  // false: still in the first countdown
        float speed;
        float highTimer;
        int low;
    };
    const std::vector<Case> cases = {
        {"held by the countdown", false, 0.0f, 0.0f, 25},
        {"rolling on after the end, fast", true, 120.0f, 0.5f, 0},
        {"rolling on after the end, slow", true, 30.0f, 0.0f, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene::Options o;
        o.twoWay = true;
        o.carAt = {-3.0f, 0.5f, 0.0f};
        // The 26 frames of the held case take about half a second, well inside a countdown from
        // three, so the car is held throughout.
        o.countdown = c.ended ? 0 : 3;
        RunScene run(o);
        run.frames(1);
        if (c.ended) {
            // An empty tank ends the run without any contact, so the car keeps its place left of
            // the centre line.
            run.fuel->fuel = 0.0f;
            run.frames(1);
            ASSERT_TRUE(run.manager->gameHasEnded);
        }
        // The precondition of every case: the run is not live while the steps below are counted.
        ASSERT_FALSE(run.manager->gameIsResumed);
        int low = 0;
        run.score->OnLowSpeed.subscribe(nullptr, [&](engine::Component*, const engine::EventArgs&) { ++low; });
        // The frames spent getting here have earned oncoming time already, so only the increase is
        // checked.
        const float oncomingBefore = run.score->onComingTimer();
        // At zero no speed is set at all, since the car is still held by the countdown.
        if (c.speed > 0.0f) run.setSpeed(c.speed);
        run.frames(25);
        EXPECT_NEAR(run.score->onComingTimer() - oncomingBefore, 0.5f, 1e-4f);
        EXPECT_NEAR(run.score->highSpeedTimer(), c.highTimer, 1e-4f);
        EXPECT_EQ(low, c.low);
        EXPECT_GT(run.score->currentScore(), 0.0f);
    }
}

TEST(RunScore, BankedTotalsAreReturnedRoundedHalvesToEven) {
    RunScene run;
    run.frames(1);
    // The call adds the stretch to the total and returns the total rounded: 2.5 gives 2, then 3.5
    // gives 4.
    EXPECT_EQ(run.score->OnComingLaneCalc(2.5f), 2.0f);
    EXPECT_EQ(run.score->OnComingLaneCalc(1.0f), 4.0f);  // 3.5
    // The total itself is kept unrounded. Adding up rounded stretches instead would have given 2 +
    // 1 = 3.
    EXPECT_FLOAT_EQ(run.score->finalTimeInOnComing(), 3.5f);
    EXPECT_EQ(run.score->HighSpeedTimerCalc(0.5f), 0.0f);
    EXPECT_EQ(run.score->HighSpeedTimerCalc(1.0f), 2.0f);  // 1.5
    // Banking an empty stretch changes nothing and returns the same rounded total.
    EXPECT_EQ(run.score->HighSpeedTimerCalc(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(run.score->finalSpeedingTime(), 1.5f);
}

TEST(RunScore, CountsCheckpointsOfEveryGateParkedOrNot) {
    // The gate pool is made after the score and the display, and still starts first.
    RunScene g(gateRun());
    g.frames(1);
    EXPECT_EQ(g.score->checkPointObjects.size(), 10u) << "the whole pool, found when it started";
    EXPECT_EQ(g.display->checkPointObjects.size(), 10u);
    // Each pass parks one gate and brings out another. The count reaches four only because the
    // score listens to the parked gates too, not just to the one that stood on the road at the
    // start.
    for (int i = 0; i < 4; ++i) g.passGate();
    EXPECT_EQ(g.score->checkPointAmount(), 4);
}

TEST(RunScore, WithoutTheDisplayTheScoreSaysSoOnceAndKeepsTheRest) {
    engine::Debug::Capture log;
    RunScene::Options o;
    o.display = false;
    // Off the origin, so the distance is known without driving: the rest of the score must still
    // work when the display is missing.
    o.carAt = {0.0f, 0.0f, 30.0f};
    RunScene run(o);
    run.frames(10);
    EXPECT_FLOAT_EQ(run.score->travelDistance(), 30.0f);
    EXPECT_EQ(run.score->highSpeedBarrier(), 0.0f);
    // Ten frames ran, yet the message comes once, so it is not repeated by every step.
    EXPECT_EQ(log.count("RoadBonusScoreCalc: no InGamePlayerStatusUI; no speed barriers and no high-speed time"), 1u);
}

TEST(TimeAttack, TheClockStartsAtTwentyAndStandsUntilTheCarIsReleased) {
    RunScene g(gateRun(true, 300, /*countdown=*/3));
    EXPECT_EQ(TimeAttackManager::Instance, g.clock);
    EXPECT_EQ(game::CheckpointPoolSpawner::Instance, g.gatePool);
    // This first frame starts both the clock and the countdown.
    g.frames(1, kFrame64);
    EXPECT_EQ(g.clock->timer, 20.0f);
    EXPECT_EQ(g.clock->player(), g.car);
    // With the frame before, this makes 257, and the car is released in the last of them. The
    // clock has not lost any time at that point.
    g.frames(64 * 4, kFrame64);  // "3", "2", "1", "GO!"
    EXPECT_EQ(g.clock->timer, 20.0f);
    g.frames(64, kFrame64);
    EXPECT_FLOAT_EQ(g.clock->timer, 19.0f);
    // The first gate: on the centre line 400 ahead of the origin, facing back.
    const auto gates = g.activeGates();
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_EQ(gates[0]->transform().position(), glm::vec3(0.0f, 0.0f, 400.0f));
    EXPECT_NEAR(glm::dot(gates[0]->transform().forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-5f);
    EXPECT_FALSE(gates[0]->getComponent<game::CheckpointManager>()->isPassed);
}

TEST(TimeAttack, AGateAddsTimeByHowFarAwayTheNextGateIsPlaced) {
    struct Case {
        int distance;
        float bonus;
    };
    // The two limits themselves earn nothing: below 400 gives 8, between 400 and 600 gives 10,
    // above 600 gives 12, but exactly 400 or 600 falls into no band and gives 0.
    const std::vector<Case> cases = {{100, 8}, {399, 8}, {400, 0}, {401, 10}, {599, 10}, {600, 0}, {601, 12}, {900, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        RunScene g(gateRun(true, c.distance));
        g.frames(1, kFrame64);
        GameObject* passed = g.activeGates().at(0);
        // The clock is already running, so the bonus is measured against its reading just before
        // the pass.
        const float before = g.clock->timer;
        g.passGate();
        EXPECT_FLOAT_EQ(g.clock->checkpointDistance(), float(c.distance));
        EXPECT_FLOAT_EQ(g.clock->timer, before + c.bonus);
        EXPECT_FALSE(passed->activeSelf()) << "back to its pool";
        const auto gates = g.activeGates();
        ASSERT_EQ(gates.size(), 1u);
        // The distance is counted from the car, which stands at the origin, and not from the gate
        // that was passed.
        EXPECT_EQ(gates[0]->transform().position(), glm::vec3(0.0f, 0.0f, float(c.distance)));
    }
    // Fractions close to the limits, which the whole distances drawn by the spawner cannot reach.
    EXPECT_EQ(TimeAttackManager::bonusFor(399.99f), 8.0f);
    EXPECT_EQ(TimeAttackManager::bonusFor(600.01f), 12.0f);
}

TEST(TimeAttack, AGateCountsWhenTheCarLeavesItAndOncePerActivation) {
    RunScene g(gateRun());
    g.frames(1);
    int passes = 0;
    GameObject* first = g.activeGates().at(0);
    auto* gate = first->getComponent<game::CheckpointManager>();
    gate->OnCheckpointPassed.subscribe(nullptr, [&](engine::Component* sender, const engine::EventArgs&) {
        EXPECT_EQ(sender, gate);
        ++passes;
    });
    // The car is placed inside the gate and then beyond it, with frames after each move so that
    // physics can report the entry and the exit.
    g.car->transform().setPosition({0.0f, 0.0f, 400.0f});  // in the gate
    g.frames(2);
    EXPECT_EQ(passes, 0) << "entering is not passing";
    g.car->transform().setPosition({0.0f, 0.0f, 406.0f});  // out the far side
    g.frames(2);
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(gate->isPassed);
    EXPECT_FALSE(first->activeSelf());
    // The gate is marked as passed, so another exit report must not count again.
    gate->onTriggerExit(*g.car->getComponent<engine::BoxCollider>());  // a late report
    EXPECT_EQ(passes, 1);
    // Switching the gate on clears its mark. Without this, a gate reused from the pool could never
    // be passed a second time.
    first->setActive(true);  // taken from the pool again
    EXPECT_FALSE(gate->isPassed);
    // Only the player car counts.
    GameObject& other = testsupport::RunScene::buildTrafficCar(engine::SceneManager::activeScene(), {0, 0, -50});
    // Tried while the gate is open again: the mark is down, so only the check for the player car
    // can turn this exit away.
    gate->onTriggerExit(*other.getComponent<engine::BoxCollider>());
    EXPECT_EQ(passes, 1);
}

TEST(TimeAttack, RunningOutEndsTheRunOnceOnThatFrame) {
    RunScene g(gateRun());
    g.frames(1, kFrame64);
    int outOfTime = 0;
    g.clock->OnNoTimeLeft.subscribe(nullptr, [&](engine::Component*, const engine::EventArgs&) {
        // The manager subscribed in the first frame, ahead of this handler, so the run has already
        // ended when this one is called.
        EXPECT_TRUE(g.manager->gameHasEnded);
        ++outOfTime;
    });
    // 32 frames take exactly 0.5 s and leave half a frame on the clock; the 33rd goes below zero.
    // The half frame keeps the test from depending on what happens at exactly zero.
    g.clock->timer = 0.5f + 1.0f / 128.0f;
    g.frames(32, kFrame64);
    EXPECT_EQ(outOfTime, 0);
    g.frames(1, kFrame64);
    EXPECT_EQ(outOfTime, 1);
    EXPECT_EQ(g.clock->timer, 0.0f) << "clamped";
    g.frames(64, kFrame64);
    EXPECT_EQ(outOfTime, 1);
    // A gate passed after the end still places the next, adds time and counts.
    g.passGate();
    // The next gate is 300 away, which is worth 8, and the clock had been clamped to 0. Without
    // the clamp the sum would be a little less.
    EXPECT_FLOAT_EQ(g.clock->timer, 8.0f);
    EXPECT_EQ(g.score->checkPointAmount(), 1);
    g.frames(64, kFrame64);
    EXPECT_FLOAT_EQ(g.clock->timer, 8.0f) << "and the clock stands still";
}

TEST(TimeAttack, AClockAtZeroAfterAnotherEndRaisesNothing) {
    RunScene g(gateRun());
    g.frames(1, kFrame64);
    int outOfTime = 0;
    g.clock->OnNoTimeLeft.subscribe(nullptr, [&](engine::Component*, const engine::EventArgs&) { ++outOfTime; });
    g.fuel->fuel = 0.0f;
    g.frames(1, kFrame64);
    ASSERT_TRUE(g.manager->gameHasEnded);
    // Here the clock is still switched on and listened to; the end by fuel is what must keep it
    // from raising its event.
    g.clock->timer = 0.0f;
    g.frames(10, kFrame64);
    EXPECT_EQ(outOfTime, 0);
}

TEST(TimeAttack, EndlessHasNoGatesAndNoClock) {
    // The gate pool is asked for here as well, so its emptiness comes from the mode and not from
    // the scene lacking a spawner.
    RunScene g(gateRun(false));
    g.frames(64 * 3, kFrame64);
    EXPECT_FALSE(g.clock->enabled());
    EXPECT_EQ(g.clock->timer, 0.0f) << "a clock switched off when created never starts";
    EXPECT_TRUE(g.gatePool->gameObjectPool.empty());
    EXPECT_EQ(g.score->checkPointAmount(), 0);
    EXPECT_FALSE(g.manager->gameHasEnded);
}

TEST(TimeAttack, TimerReturnRoundsHalvesToEven) {
    struct Case {
        float timer, rounded;
    };
    RunScene g(gateRun());
    g.frames(1, kFrame64);
    // 27.5 and 28.5 both give 28, and 0.5 gives 0; ordinary rounding would give 28, 29 and 1.
    for (const Case& c : {Case{27.5f, 28.0f}, Case{28.5f, 28.0f}, Case{29.4f, 29.0f}, Case{0.5f, 0.0f}}) {
        g.clock->timer = c.timer;
        EXPECT_EQ(g.clock->TimerReturn(), c.rounded) << c.timer;
    }
}

TEST(TimeAttack, AGateWithoutItsSpawnerOrClockStillCountsAndGoes) {
    engine::Debug::Capture log;
    RunScene g(gateRun());
    g.frames(1, kFrame64);
    GameObject* first = g.activeGates().at(0);
    auto* gate = first->getComponent<game::CheckpointManager>();
    // Cleared after the first frame: the pool exists and a gate is out, but the gate finds neither
    // partner at the moment it is passed.
    game::CheckpointPoolSpawner::Instance = nullptr;
    TimeAttackManager::Instance = nullptr;
    gate->onTriggerExit(*g.car->getComponent<engine::BoxCollider>());
    EXPECT_FALSE(first->activeSelf());
    // The count reaches the score through the gate's own event, so it does not need the spawner or
    // the clock.
    EXPECT_EQ(g.score->checkPointAmount(), 1);
    EXPECT_EQ(log.count("CheckpointManager: no CheckpointPoolSpawner; no next gate"), 1u);
    EXPECT_EQ(log.count("CheckpointManager: no TimeAttackManager; the pass adds no time"), 1u);
}

}  // namespace game_scoring_test
