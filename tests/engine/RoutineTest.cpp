#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Time.h"

namespace engine_routine_test {

using engine::Engine;
using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

class Runner : public engine::Script {
public:
    std::vector<std::string> log;
    engine::Routine waits() {
        log.push_back("begin");
        co_await engine::nextFrame();
        log.push_back("frame " + std::to_string(engine::Time::frameCount()));
        co_await engine::nextPhysicsStep();
        log.push_back("step " + std::to_string(engine::Time::physicsStepCount()));
        co_await engine::waitSeconds(0.5f);
        log.push_back("seconds");
    }
    engine::Routine forever() {
        for (;;) {
            ++ticks;
            co_await engine::nextFrame();
        }
    }
    // Switches its own object off and goes on to the end of the step, as a fuel can does.
    engine::Routine selfOff() {
        log.push_back("before");
        gameObject().setActive(false);
        log.push_back("after");
        co_await engine::nextFrame();
        log.push_back("never");
    }
    void delayed() { log.push_back("delayed@" + std::to_string(engine::Time::frameCount())); }
    void repeated() { ++repeats; }
    int ticks = 0;
    int repeats = 0;
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    Runner* runner = nullptr;
    void SetUp() override {
        engine.scenes().registerScene(0, "S", [this](engine::Scene& s) { runner = &s.createObject("R").addComponent<Runner>(); });
        engine.scenes().loadNow(0);
        engine.frame(kFrame);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
};

TEST_F(RoutineTest, EachWaitResumesAtItsPoint) {
    const uint64_t startFrame = engine::Time::frameCount();
    runner->startRoutine(runner->waits());
    ASSERT_EQ(runner->log, (std::vector<std::string>{"begin"})) << "runs at once up to the first wait";
    frames(1);
    EXPECT_EQ(runner->log.at(1), "frame " + std::to_string(startFrame + 1));
    // The next physics step: 1/60 s frames give a step in most frames.
    frames(2);
    ASSERT_GE(runner->log.size(), 3u);
    EXPECT_EQ(runner->log[2].rfind("step ", 0), 0u);
    const double resumedAt = engine.gameTime();
    while (runner->log.size() < 4 && engine.gameTime() < resumedAt + 2.0) frames(1);
    ASSERT_EQ(runner->log.size(), 4u);
    EXPECT_NEAR(engine.gameTime() - resumedAt, 0.5, 2 * kFrame);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsSecondsButNotFrames) {
    runner->startRoutine(runner->waits());
    frames(3);
    ASSERT_EQ(runner->log.size(), 3u);
    engine.setTimeScale(0.0f);
    const uint64_t steps = engine.physicsSteps();
    frames(120);
    EXPECT_EQ(runner->log.size(), 3u) << "waitSeconds must hold at time scale 0";
    EXPECT_EQ(engine.physicsSteps(), steps) << "no physics step at time scale 0";
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    runner->startRoutine(runner->forever());
    frames(5);
    EXPECT_EQ(runner->ticks, 6) << "frame waits still advance";
    engine.setTimeScale(1.0f);
    frames(40);
    EXPECT_EQ(runner->log.size(), 4u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
    runner->startRoutine(runner->forever());
    frames(3);
    EXPECT_EQ(runner->ticks, 4);
    runner->gameObject().setActive(false);
    frames(3);
    runner->gameObject().setActive(true);
    frames(3);
    EXPECT_EQ(runner->ticks, 4) << "a stopped routine does not come back with the object";
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineSwitchingOffItsOwnObjectFinishesItsStep) {
    runner->startRoutine(runner->selfOff());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"before", "after"}));
    runner->gameObject().setActive(true);
    frames(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RoutineTest, StopRoutineById) {
    const auto id = runner->startRoutine(runner->forever());
    frames(2);
    runner->stopRoutine(id);
    frames(2);
    EXPECT_EQ(runner->ticks, 3);
}

TEST_F(RoutineTest, FramesOfFinishedAndStoppedRoutinesServeTheNextOnes) {
    // One of each kind, so every frame size the runner uses is in the pool.
    runner->startRoutine(runner->waits());
    runner->stopRoutine(runner->startRoutine(runner->forever()));
    frames(60);
    ASSERT_EQ(engine.routineCount(), 0u);
    const size_t kept = engine::RoutineFramePool::keptFrames();
    ASSERT_GT(kept, 0u);

    runner->startRoutine(runner->waits());
    EXPECT_EQ(engine::RoutineFramePool::keptFrames(), kept - 1) << "a running routine holds one kept frame";
    frames(60);
    for (int round = 0; round < 20; ++round) {  // one after another
        runner->startRoutine(runner->waits());
        runner->stopRoutine(runner->startRoutine(runner->forever()));
        frames(40);
    }
    EXPECT_EQ(engine.routineCount(), 0u);
    EXPECT_EQ(engine::RoutineFramePool::keptFrames(), kept) << "every frame came back and none was added";
}

TEST_F(RoutineTest, DelayedCallsCountScaledTimeAndStopWithTheirComponent) {
    runner->invoke(&Runner::delayed, 0.5f);
    EXPECT_TRUE(runner->isInvoking(&Runner::delayed));
    frames(20);
    engine.setTimeScale(0.0f);
    frames(100);
    EXPECT_TRUE(runner->log.empty()) << "held while paused";
    engine.setTimeScale(1.0f);
    frames(15);
    ASSERT_EQ(runner->log.size(), 1u);
    EXPECT_FALSE(runner->isInvoking(&Runner::delayed));

    runner->invoke(&Runner::repeated, 0.1f, 0.1f);
    frames(61);
    EXPECT_NEAR(runner->repeats, 10, 1);
    runner->cancelInvoke(&Runner::repeated);
    const int before = runner->repeats;
    frames(30);
    EXPECT_EQ(runner->repeats, before);

    runner->invoke(&Runner::delayed, 0.1f);
    engine::destroy(runner->gameObject());
    frames(30);  // would crash or log if the call outlived its component
    EXPECT_EQ(engine.scenes().active().roots().size(), 0u);
}

// A scene load frees the old scene's objects at once: their waiting routines and delayed calls
// must go with them (a fuel can's routine when the player restarts), while those of an object
// kept across loads go on.
TEST_F(RoutineTest, ASceneLoadEndsTheOldScenesWorkAndKeepsThePersistentOnes) {
    engine.scenes().registerScene(1, "Next", [](engine::Scene& s) { s.createObject("Other"); });
    auto& kept = engine.scenes().active().createObject("Kept").addComponent<Runner>();
    engine::SceneManager::dontDestroyOnLoad(kept.gameObject());
    for (Runner* r : {runner, &kept}) {
        r->startRoutine(r->forever());
        r->invoke(&Runner::delayed, 0.5f);
    }
    frames(2);
    const int sceneTicks = runner->ticks;
    ASSERT_GT(sceneTicks, 0);
    engine::SceneManager::loadScene(1);
    frames(1);
    const int keptTicks = kept.ticks;
    frames(60);  // would resume or call into the freed runner
    EXPECT_EQ(engine.routineCount(), 1u) << "only the kept object's routine";
    EXPECT_EQ(kept.ticks, keptTicks + 60);
    EXPECT_EQ(kept.log.size(), 1u) << "the kept object's delayed call ran";
}

// Schedules work from its disable hook, the way a script hides itself after a moment; when the
// disable comes from destruction, that work must die with it.
class LateWork : public engine::Script {
public:
    int* calls = nullptr;
    void onDisable() override {
        invoke(&LateWork::later, 0.0f);
        startRoutine(loop());
    }
    void later() { ++*calls; }
    engine::Routine loop() {
        for (;;) {
            co_await engine::nextFrame();
            ++*calls;
        }
    }
};

TEST_F(RoutineTest, WorkStartedWhileBeingDestroyedDiesWithTheComponent) {
    int calls = 0;
    auto& obj = engine.scenes().active().createObject("W");
    obj.addComponent<LateWork>().calls = &calls;
    frames(1);
    engine::destroy(obj);
    frames(5);  // would call into the freed component
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.routineCount(), 0u);
}

// Calls itself again at once, a few times; each call belongs to the next frame's pass.
class Again : public engine::Script {
public:
    std::vector<uint64_t> frames;
    void again() {
        frames.push_back(engine::Time::frameCount());
        if (frames.size() < 3) invoke(&Again::again, 0.0f);
    }
};

TEST_F(RoutineTest, ADelayedCallScheduledByADelayedCallWaitsForTheNextPass) {
    auto& again = engine.scenes().active().createObject("A").addComponent<Again>();
    again.invoke(&Again::again, 0.0f);
    frames(4);
    ASSERT_EQ(again.frames.size(), 3u);
    EXPECT_EQ(again.frames[1], again.frames[0] + 1);
    EXPECT_EQ(again.frames[2], again.frames[1] + 1);
}

}  // namespace engine_routine_test
