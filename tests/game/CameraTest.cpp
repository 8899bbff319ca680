// Chase camera, its shakes, and the trauma shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameExecutionOrder.h"
#include "game/camera/CameraCustomController.h"
#include "game/camera/ShakeableTransform.h"
#include "game/camera/UtilsClass.h"
#include "game/condition/PlayerCollision.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "support/RunScene.h"

namespace game_camera_test {

using engine::GameObject;
using game::CameraCustom;
using game::PlayerCollision;
using game::ShakeableTransform;
using game::UtilsClass;

constexpr double kStep = 0.02;           // a frame of this length runs exactly one physics step
// The rig's default shake duration of 0.0625 is four of these frames, which is where the frame
// counts in the burst tests come from.
constexpr double kFrame = 1.0 / 64.0;    // exact in binary, so shake durations run out exactly

// Runs `fn` on the active scene between beginConstruction and endConstruction, so a test's objects
// are all made inside that pair. Components are started later, by the first frame a test runs.
template <class F>
void build(engine::Engine& e, F&& fn) {
    e.beginConstruction();
    fn(engine::SceneManager::activeScene());
    e.endConstruction();
}

// The tolerance applies to each axis by itself, not to the distance between the points.
void expectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The display speed of a car that drives sideways at `speed / 3` (the follow ignores X), against
// a high-speed barrier of 102 (a top drive value of 40, times 3, times 0.85): the real display and
// score, as the camera reads them.
constexpr float kBarrier = 102.0f;

// Builds one scene around the chase camera. The engine is a member and the rest are plain pointers
// into its scene, so they are valid only as long as the rig lives. The constructor runs no frame:
// a test has to call `engine.frame` once before the camera has a target or listens to the
// condition's events.
struct CameraRig {
    // Tests fill this with designated initialisers, which must name the fields in the order
    // declared here; moving a field breaks the callers that set it.
    struct Options {
        bool car = true;
        bool condition = true;  // the car's condition, whose events the test raises itself
        glm::vec3 cameraAt{0.0f};
        glm::vec3 carAt{0.0f, 0.5f, 0.0f};
        glm::vec3 offset2{7.0f, 2.0f, -6.0f};  // X is ignored by the follow
        float duration = 0.0625f;
        float speed = -1.0f;  // >= 0: a moving car with the display and the score
    };

    engine::Engine engine;
    GameObject* car = nullptr;
    PlayerCollision* condition = nullptr;
    CameraCustom* camera = nullptr;
    const glm::quat tilt = glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0));

    explicit CameraRig(const Options& o) {
        game::GameExecutionOrder::install();
        build(engine, [&](engine::Scene& s) {
            if (o.car) {
                car = &s.createObject("Car");
                car->setTag("Player");
                car->transform().setPosition(o.carAt);
            }
            // Needs the car, since the body and the physics are added to it. With the default
            // speed of -1 there is no display and no score, and the follow runs without high-speed
            // jitter.
            if (o.car && o.speed >= 0.0f) buildSpeedReaders(s, o.speed);
            if (o.condition) {
                // Created, so it is the singleton, but never started: only its events are used.
                condition = &s.createObject("Condition").addComponent<PlayerCollision>();
                condition->setEnabled(false);
            }
            GameObject& camObj = s.createObject("Main Camera");
            camObj.transform().setPosition(o.cameraAt);
            camObj.transform().setRotation(tilt);
            camera = &camObj.addComponent<CameraCustom>();
            camera->setOffset2(o.offset2);
            camera->setDuration(o.duration);
        });
    }

    // Gives the camera a real speed and barrier to read. The car moves along X only and without
    // gravity, so the point the camera wants stays fixed while the car is fast. For a display
    // speed of 102 the body moves at 34, and the drive value of 40 makes the barrier 102 as well.
    void buildSpeedReaders(engine::Scene& s, float speed) {
        testsupport::RunScene::buildTouchControls(s);
        testsupport::RunScene::buildWidgets(s);
        for (const char* n : {"LR", "LF", "RF", "RR"}) s.createObject(n, car);
        auto& body = car->addComponent<engine::Rigidbody>();
        body.setUseGravity(false);
        body.setVelocity({speed / 3.0f, 0.0f, 0.0f});
        car->addComponent<game::PlayerCarPhysics>().accelSpeed = 40.0f;
        s.createObject("Display").addComponent<game::InGamePlayerStatusUI>();
        s.createObject("Score").addComponent<game::RoadBonusScoreCalc>();
    }

    glm::vec3 camPos() const { return camera->transform().position(); }
};

// ---------------------------------------------------------------------------------------------
// Follow

TEST(ChaseCamera, DefaultsSingletonAndTarget) {
    CameraRig rig({});
    EXPECT_EQ(CameraCustom::Instance, rig.camera);
    EXPECT_FLOAT_EQ(rig.camera->getLerpspeed(), 0.2f);
    EXPECT_FLOAT_EQ(rig.camera->getDecreaseFactor(), 1.0f);
    EXPECT_FLOAT_EQ(rig.camera->GetShakeMagnitude(), 0.1f);
    EXPECT_FLOAT_EQ(rig.camera->getShakeLerp(), 0.6f);
    // This value comes from the rig's options, as does offset2; the values checked above it are
    // the camera's own defaults.
    EXPECT_FLOAT_EQ(rig.camera->GetShakeDuration(), 0.0625f);
    rig.engine.frame(kStep);
    EXPECT_EQ(rig.camera->getTarget(), &rig.car->transform());
}

TEST(ChaseCamera, FollowsHeightAndDistanceButStaysOverTheCentreLine) {
    CameraRig rig({.cameraAt = {5, 0, 0}, .carAt = {3, 1, 10}});
    rig.engine.frame(kStep);
    // X is 0 although the car stands at 3 and the offset holds 7. Height is 1 + 2 and depth is 10
    // - 6.
    expectNear(rig.camera->getDesiredOffset(), {0, 3, 4});
    expectNear(rig.camPos(), {4, 0.6f, 0.8f});  // (5,0,0) + ((0,3,4) - (5,0,0)) * 0.2
    // The car changes lanes and drives on: X eases to 0, height and distance follow.
    rig.car->transform().setPosition({-3.5f, 1, 50});
    // Each step leaves 0.8 of the gap. After 120 steps about 2e-12 of it remains, far below the
    // tolerance, so the camera must have arrived at (0, 1 + 2, 50 - 6).
    for (int i = 0; i < 120; ++i) rig.engine.frame(kStep);
    expectNear(rig.camPos(), {0, 3, 44});
    EXPECT_EQ(rig.camera->transform().rotation(), rig.tilt);  // never turned
}

TEST(ChaseCamera, OutOfRangeLerpFactorsAreClampedToZeroAndOne) {
    struct Case {
        const char* name;
        float lerpspeed, shakeLerp;
        float followShare;  // of the gap closed by one step
        float jitterLimit;  // largest first jitter of a hit burst
    };
    // The jitter limit is the shake magnitude of 0.1 times the clamped shakeLerp: 0 for -1, 0.1
    // for 2 and 0.06 for 0.6. A follow share of 0 leaves the camera at the origin, and 1 puts it
    // on (0, 3, 4) in one step.
    const Case cases[] = {
        {"negative", -0.5f, -1.0f, 0.0f, 0.0f},
        {"above one", 1.5f, 2.0f, 1.0f, 0.1f},
        {"in range", 0.5f, 0.6f, 0.5f, 0.06f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig rig({.cameraAt = {0, 0, 0}, .carAt = {0, 1, 10}, .offset2 = {0, 2, -6}});
        rig.camera->setLerpspeed(c.lerpspeed);
        rig.camera->setShakeLerp(c.shakeLerp);
        rig.engine.frame(kStep);
        expectNear(rig.camPos(), glm::vec3(0, 3, 4) * c.followShare, 1e-5f);
        const glm::vec3 before = rig.camPos();
        float largest = 0.0f;
        // One random jitter may happen to be tiny, so the largest of twenty seeds is taken. It
        // must stay within the limit and also pass half of it, which shows that the factor is
        // clamped to its bound and not to something smaller.
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            engine::Random::initState(seed);
            // Puts the camera back so each jitter is measured from the same point.
            rig.camera->transform().setPosition(before);
            // startRoutine runs the routine up to its first wait at once, so the first jitter can
            // be read without running a frame.
            rig.camera->startRoutine(rig.camera->ShakeCameraOnceCorout(1.0f, 0.1f));
            largest = std::max(largest, glm::length(rig.camPos() - before));
            // The burst would last a whole second; it is stopped here so that the routines of
            // earlier seeds do not pile up on the camera.
            rig.engine.stopRoutines(*rig.camera);
        }
        EXPECT_LE(largest, c.jitterLimit + 1e-6f);
        if (c.jitterLimit > 0.0f) {
            EXPECT_GT(largest, c.jitterLimit * 0.5f);
        }
    }
}

TEST(ChaseCamera, WithoutCarOrConditionTheSceneRunsAndNothingShakes) {
    // Declared before the rig so that messages logged while the scene is built are counted too.
    // Ten frames may give the message only once.
    engine::Debug::Capture log;
    CameraRig rig({.car = false, .condition = false, .cameraAt = {1, 2, 3}});
    for (int i = 0; i < 10; ++i) rig.engine.frame(kStep);
    EXPECT_EQ(rig.camPos(), glm::vec3(1, 2, 3));
    EXPECT_EQ(rig.camera->getTarget(), nullptr);
    // No display or score to read the speed from: said once, and the follow still runs.
    EXPECT_EQ(log.count("CameraCustom: no InGamePlayerStatusUI or RoadBonusScoreCalc; no high-speed jitter"), 1u);
}

// ---------------------------------------------------------------------------------------------
// High-speed jitter

TEST(ChaseCamera, HighSpeedJitterOnlyStrictlyAboveTheBarrier) {
    struct Case {
        const char* name;
        float speed;
        bool jitters;
    };
    const std::vector<Case> cases = {
        {"below", 80.0f, false}, {"at the barrier", kBarrier, false}, {"just above", kBarrier + 0.01f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Random::initState(5);
        // Camera already where the follow wants it: (0, 1 + 2, 10 - 6).
        CameraRig rig({.cameraAt = {0, 3, 4}, .carAt = {0, 1, 10}, .offset2 = {0, 2, -6}, .duration = 0.02f,
                       .speed = c.speed});
        // The barrier is still 0 until the score has started. If the camera read that 0 in its
        // first frame, a speed of 80 would lie above it and the "below" case would jitter, so this
        // also checks the order in which the scripts run.
        ASSERT_FLOAT_EQ(game::RoadBonusScoreCalc::Instance->highSpeedBarrier(), 0.0f) << "not started yet";
        const glm::vec3 desired(0, 3, 4);
        glm::vec3 before = rig.camPos();
        float farthest = 0.0f;
        // The checks begin with the very first frame: the fast case has to jitter in it already,
        // and the slow ones must not move at all.
        for (int i = 0; i < 50; ++i) {
            rig.engine.frame(kStep);
            const glm::vec3 p = rig.camPos();
            if (c.jitters) {
                // The follow pulled the previous jitter back by a fifth, then one jitter was added.
                expectNear(rig.camera->getPositionBeforeShake(), before + (desired - before) * 0.2f, 1e-5f);
                const float jitter = glm::length(p - rig.camera->getPositionBeforeShake());
                EXPECT_GT(jitter, 0.0f);
                // Magnitude 0.1 times the default shakeLerp of 0.6, with a little room for
                // rounding.
                EXPECT_LE(jitter, 0.1f * 0.6f + 1e-6f);
            }
            // Tracks the distance from the wanted point, not from the last position, so jitters
            // that add up over the frames show. If each is at most 0.06 and 0.8 of the old offset
            // remains, the sum 0.06 + 0.048 + ... stays below 0.3. Without jitter the camera
            // starts on the point and must stay there exactly.
            farthest = std::max(farthest, glm::length(p - desired));
            before = p;
        }
        if (c.jitters)
            EXPECT_LT(farthest, 0.06f / 0.2f);  // jitters decay by 0.8 a step: a geometric bound
        else
            EXPECT_EQ(farthest, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Shake bursts

// Offset of the first jitter of a burst raised by `raise` on a camera standing at the origin.
glm::vec3 firstBurstJitter(void (*raise)(PlayerCollision&)) {
    // No car means no follow, so the camera's position is the jitter itself. The frame lets the
    // camera start and subscribe; the seed is set after it, so that random draws made during
    // set-up cannot shift the burst's numbers. Raising the event moves the camera at once. `raise`
    // is a plain function pointer, so only lambdas without captures fit.
    CameraRig rig({.car = false});
    rig.engine.frame(kFrame);
    engine::Random::initState(21);
    raise(*rig.condition);
    return rig.camera->transform().localPosition();
}

TEST(ChaseCamera, WreckBurstIsOneAndAHalfTimesAHitBurst) {
    const glm::vec3 hit = firstBurstJitter([](PlayerCollision& d) { d.OnCollision.raise(); });
    const glm::vec3 wreck = firstBurstJitter([](PlayerCollision& d) { d.OnHealthZero.raise(&d); });
    EXPECT_GT(glm::length(hit), 0.0f);
    EXPECT_LE(glm::length(hit), 0.06f + 1e-6f);
    // Both bursts start from the same seed and so draw the same direction, which allows comparing
    // the whole vectors and not just their lengths.
    expectNear(wreck, hit * 1.5f, 1e-6f);
}

TEST(ChaseCamera, BurstJittersOncePerFrameForItsDuration) {
    struct Case {
        const char* name;
        float duration;
        int jitters;           // frames that move the camera, the first at once
        bool returnsAtTheEnd;  // a negative remainder ends with a pull back by shakeLerp
    };
    // Time is taken off after each jitter. From 4/64 the four jitters leave 3, 2, 1 and 0
    // sixty-fourths, and a remainder of exactly 0 ends without a pull back. From 4.5/64 the fourth
    // still leaves 0.5, so a fifth follows and leaves -0.5, which brings the pull back.
    const std::vector<Case> cases = {
        {"runs out exactly", 4.0f / 64.0f, 4, false},
        {"overshoots", 4.5f / 64.0f, 5, true},
        {"zero does nothing", 0.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig rig({.car = false, .duration = c.duration});
        rig.engine.frame(kFrame);
        rig.condition->OnCollision.raise();
        int moves = 0;
        glm::vec3 last = rig.camPos();
        // The first jitter happens inside `raise`, before the loop, so it is counted here.
        if (last != glm::vec3(0.0f)) ++moves;
        glm::vec3 beforeLast{0.0f};
        // Twelve frames outlast the longest case, so a camera that goes on moving after its burst
        // is counted as well.
        for (int f = 0; f < 12; ++f) {
            beforeLast = rig.camera->getPositionBeforeShake();
            const glm::vec3 prev = rig.camPos();
            rig.engine.frame(kFrame);
            if (rig.camPos() != prev) {
                ++moves;
                // Keeps the position before the latest move. When the burst overshoots, the latest
                // move is the pull back, so this ends up as the place of the last jitter.
                last = prev;
            }
        }
        EXPECT_EQ(rig.engine.routineCount(), 0u);
        EXPECT_EQ(moves, c.jitters + (c.returnsAtTheEnd ? 1 : 0));
        if (c.returnsAtTheEnd) {
            // The final step moves from the last jitter 60 % of the way back.
            const glm::vec3 pbs = rig.camera->getPositionBeforeShake();
            expectNear(rig.camPos(), last + (pbs - last) * 0.6f, 1e-6f);
        }
    }
}

TEST(ChaseCamera, DecreaseFactorSetsHowFastABurstRunsDown) {
    // A burst lasts its duration divided by decreaseFactor: each case lasts four frames.
    struct Case {
        float decreaseFactor;
        float duration;
    };
    // Each frame takes decreaseFactor / 64 off the duration: 8/64 at 2 per frame, 2/64 at 0.5 and
    // 4/64 at 1 all reach exactly 0 after four jitters.
    const Case cases[] = {{2.0f, 8.0f / 64.0f}, {0.5f, 2.0f / 64.0f}, {1.0f, 4.0f / 64.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decreaseFactor);
        CameraRig rig({.car = false, .duration = c.duration});
        rig.camera->setDecreaseFactor(c.decreaseFactor);
        rig.engine.frame(kFrame);
        rig.condition->OnCollision.raise();  // the first jitter, at once
        int frames = 0;
        // The limit of 20 makes a burst that does not run down fail the count below instead of
        // hanging the test. The first jitter came with the event, so the fourth frame counted is
        // the one in which the routine finds no time left and ends.
        while (rig.engine.routineCount() > 0 && frames < 20) {
            rig.engine.frame(kFrame);
            ++frames;
        }
        EXPECT_EQ(frames, 4);
    }
}

TEST(ChaseCamera, NegativeDurationOnlyPullsBack) {
    CameraRig rig({.car = false, .cameraAt = {1, 0, 0}});
    rig.engine.frame(kFrame);
    rig.camera->startRoutine(rig.camera->ShakeCameraOnceCorout(-1.0f, 0.1f));
    // 60 % of the way from 1 to 0 leaves 0.4. The routine never waits, so it is finished by the
    // time startRoutine returns.
    expectNear(rig.camPos(), {0.4f, 0, 0});  // toward positionBeforeShake (still the origin)
    EXPECT_EQ(rig.engine.routineCount(), 0u);
}

TEST(ChaseCamera, TwoHitsRunTwoBurstsTogether) {
    CameraRig rig({.car = false, .duration = 4.0f / 64.0f});
    rig.engine.frame(kFrame);
    rig.condition->OnCollision.raise();
    rig.engine.frame(kFrame);
    rig.condition->OnCollision.raise();
    EXPECT_EQ(rig.engine.routineCount(), 2u);
    // Each burst needs four frames after its event. The first has had one before the second hit,
    // so these three finish it and leave the second with one to go.
    for (int f = 0; f < 3; ++f) rig.engine.frame(kFrame);
    EXPECT_EQ(rig.engine.routineCount(), 1u);  // the first ran out a frame earlier
    rig.engine.frame(kFrame);
    EXPECT_EQ(rig.engine.routineCount(), 0u);
}

TEST(ChaseCamera, PausedBurstKeepsJitteringWithoutRunningDown) {
    CameraRig rig({.car = false});
    rig.engine.frame(kFrame);
    rig.engine.setTimeScale(0.0f);
    // Runs one frame at time scale 0 before the hit, so that the burst begins with the clock
    // already stopped and not with the step of the frame before.
    rig.engine.frame(kFrame);
    rig.condition->OnCollision.raise();
    // At normal speed the burst would be over after four frames; a hundred show that no time is
    // taken off while the jitter goes on.
    for (int f = 0; f < 100; ++f) {
        const glm::vec3 prev = rig.camPos();
        rig.engine.frame(kFrame);
        EXPECT_NE(rig.camPos(), prev);
    }
    EXPECT_EQ(rig.engine.routineCount(), 1u);
}

TEST(ChaseCamera, SubscribesOnceAtStartAndOnlyToTheTwoEvents) {
    CameraRig rig({.car = false});
    rig.engine.frame(kFrame);
    EXPECT_EQ(rig.condition->OnCollision.count(), 1u);
    EXPECT_EQ(rig.condition->OnHealthZero.count(), 1u);
    for (int f = 0; f < 5; ++f) rig.engine.frame(kFrame);
    // Still one after more frames: a second subscription would start two bursts for each hit.
    EXPECT_EQ(rig.condition->OnCollision.count(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Trauma shake

struct ShakeRig {
    // Holds the scene that the two pointers lead into, so they are valid only while the rig lives.
    engine::Engine engine;
    GameObject* parent = nullptr;
    ShakeableTransform* shake = nullptr;
    ShakeRig() {
        build(engine, [&](engine::Scene& s) {
            parent = &s.createObject("Rig");
            parent->transform().setPosition({5, 5, 5});
            GameObject& cam = s.createObject("Shaken", parent);
            // A local pose away from zero on purpose: the rest test can then tell that the shake
            // overwrites the pose instead of adding to it.
            cam.transform().setLocalPosition({1, 2, 3});
            cam.transform().setLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
            shake = &cam.addComponent<ShakeableTransform>();
        });
    }
};

TEST(TraumaShake, SeedIsDrawnWhenCreated) {
    engine::Random::initState(9);
    ShakeRig rig;
    EXPECT_GE(rig.shake->seed, 0.0f);
    EXPECT_LE(rig.shake->seed, 1.0f);
    engine::Random::initState(9);
    // Drawing again from the same state must give the same number, so the shake's seed is the
    // first value drawn after initState(9). Another random draw earlier in the set-up would break
    // this.
    EXPECT_EQ(rig.shake->seed, engine::Random::value());
}

TEST(TraumaShake, InduceStressStaysWithinZeroAndOne) {
    struct Case {
        float start, stress, expected;
    };
    // The sum is clamped at both ends: 0.2 - 0.5 gives 0 and 0.8 + 0.5 gives 1. No frame runs
    // between the cases, so no recovery mixes into the numbers.
    const std::vector<Case> cases = {{0.0f, 0.3f, 0.3f}, {0.2f, -0.5f, 0.0f}, {0.8f, 0.5f, 1.0f}, {1.0f, 0.0f, 1.0f}};
    ShakeRig rig;
    for (const Case& c : cases) {
        rig.shake->trauma = c.start;
        rig.shake->InduceStress(c.stress);
        EXPECT_FLOAT_EQ(rig.shake->trauma, c.expected) << c.start << " + " << c.stress;
    }
}

TEST(TraumaShake, StrengthFollowsTheExponentAndRecoversLinearly) {
    ShakeRig rig;
    rig.shake->traumaExponent = 2.0f;
    rig.shake->InduceStress(0.5f);
    EXPECT_FLOAT_EQ(rig.shake->shake(), 0.25f);
    bool axesDiffer = false;
    for (int f = 1; f <= 32; ++f) {
        // Read before the frame, because the frame poses the object with this strength and then
        // lowers the trauma. Read afterwards, the bound would be too small.
        const float s = rig.shake->shake();
        rig.engine.frame(kFrame);
        const glm::vec3 p = rig.shake->transform().localPosition();
        EXPECT_LE(std::abs(p.x), s + 1e-6f);
        EXPECT_LE(std::abs(p.y), s + 1e-6f);
        EXPECT_LE(std::abs(p.z), s + 1e-6f);
        // One noise value shared by the axes would keep X and Y equal in all frames; a single
        // difference is enough to rule that out.
        axesDiffer |= p.x != p.y;
        // Loses 1/64 a frame, so 32 frames take away exactly the 0.5 that was induced.
        EXPECT_NEAR(rig.shake->trauma, 0.5f - float(f) / 64.0f, 1e-6f);
    }
    EXPECT_TRUE(axesDiffer);
    EXPECT_EQ(rig.shake->trauma, 0.0f);  // gone within 0.5 s at recoverySpeed 1
}

TEST(TraumaShake, SixNoiseChannelsDriveThePoseAxisByAxisInDegrees) {
    ShakeRig rig;
    // Different limits for each axis, so that swapped axes or channels do not pass unnoticed.
    rig.shake->maximumTranslationShake = {1.0f, 2.0f, 3.0f};
    rig.shake->maximumAngularShake = {10.0f, 20.0f, 30.0f};
    rig.shake->InduceStress(1.0f);
    for (int f = 0; f < 3; ++f) {
        const float s = rig.shake->shake();
        rig.engine.frame(kFrame);
        SCOPED_TRACE(f);
        // Read after the frame, since the pose is made with the time the frame has advanced to;
        // the strength, in contrast, is the one from before it.
        const float t = engine::Time::time() * rig.shake->frequency;
        // Channel `a` is the noise at seed + a, stretched from 0..1 to -1..1. Channels 0 to 2 move
        // the object and 3 to 5 turn it, all scaled by the strength.
        auto n = [&](float a) { return 2.0f * engine::Noise::perlin(rig.shake->seed + a, t) - 1.0f; };
        expectNear(rig.shake->transform().localPosition(), glm::vec3(1.0f * n(0), 2.0f * n(1), 3.0f * n(2)) * s, 1e-5f);
        const glm::quat expected = engine::euler(10.0f * s * n(3), 20.0f * s * n(4), 30.0f * s * n(5));
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_GT(std::abs(glm::dot(rig.shake->transform().localRotation(), expected)), 1.0f - 1e-6f);
        EXPECT_NE(rig.shake->transform().localRotation(), glm::quat(1, 0, 0, 0));
    }
}

TEST(TraumaShake, AtRestItSitsAtItsParentsOrigin) {
    ShakeRig rig;
    rig.engine.frame(kFrame);
    // With no trauma the strength is 0, so the local position (1, 2, 3) and the turn given by the
    // rig are replaced by zero and identity, which leaves the object at its parent's (5, 5, 5).
    EXPECT_EQ(rig.shake->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(rig.shake->transform().localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(rig.shake->transform().position(), glm::vec3(5, 5, 5));
}

// ---------------------------------------------------------------------------------------------
// Player helpers

TEST(PlayerHelpers, FindTheCarFollowItAndScaleItsNominalSpeed) {
    engine::Engine e;
    GameObject* car = nullptr;
    game::PlayerCarPhysics* physics = nullptr;
    UtilsClass* utils = nullptr;
    GameObject* follower = nullptr;
    // The scene has no status display, so the speed has to come from the car's drive value.
    build(e, [&](engine::Scene& s) {
        for (const char* n : {"TurnLeft", "TurnRight", "Gas", "Brake"}) s.createObject(n);
        car = &s.createObject("Car");
        car->setTag("Player");
        car->transform().setPosition({2, 0.5f, 40});
        physics = &car->addComponent<game::PlayerCarPhysics>();
        physics->accelSpeed = 12.0f;
        utils = &s.createObject("Utils").addComponent<UtilsClass>();
        follower = &s.createObject("Follower");
    });
    EXPECT_EQ(UtilsClass::Instance, utils);
    EXPECT_FLOAT_EQ(utils->speedMultiplierUI, 5.0f);
    EXPECT_EQ(utils->GetPlayerSpeed(), 0.0f);  // nothing found before it starts
    e.frame(kStep);
    EXPECT_EQ(utils->player, car);
    EXPECT_EQ(utils->playerCarPhysics, physics);
    EXPECT_EQ(utils->playerStatusUI, nullptr);  // no display in this scene
    // Drive value 12 times the multiplier 5; the car itself need not move for this.
    EXPECT_FLOAT_EQ(utils->GetPlayerSpeed(), 60.0f);
    // The call returns the new position and also moves the follower there: (2, 0.5, 40) + (0, 3,
    // -5). Unlike the chase camera it keeps the car's X.
    EXPECT_EQ(utils->FollowPlayer(follower->transform(), {0, 3, -5}), glm::vec3(2, 3.5f, 35));
    EXPECT_EQ(follower->transform().position(), glm::vec3(2, 3.5f, 35));
}

}  // namespace game_camera_test
