/*
 * Drives particle systems, trails, animation clips and scene-wide render state through an engine
 * and checks their state from the outside. Each test makes its own engine, sets up objects in the
 * active scene or a registered one, and steps time, mostly in frames of a sixtieth of a second.
 * Two trail tests call update with their own clock instead, to separate the age of points from the
 * room in the ring. The expected counts follow from rates, lifetimes and frame counts, so changing
 * one of these means working out the others again.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Animation.h"
#include "engine/render/Bloom.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/Lightmaps.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Vignette.h"

namespace engine_effects_test {

// Effects and render state without any GPU: what headless runs rely on.

constexpr double kFrame = 1.0 / 60.0;

// Adding a half before the cast rounds to the nearest whole frame: 0.1 s is 6 frames and 0.05 s is
// 3. Plain truncation could lose a frame when the division lands just below a whole number.
void run(engine::Engine& e, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) e.frame(kFrame);
}

// Built the way scene builders build: configured before it wakes.
engine::ParticleSystem& burstSystem(engine::Engine& e, int count) {
    // Between beginConstruction and endConstruction the component does not wake yet, so
    // playOnAwake = false is in place before it could start. With a rate of zero the particles
    // come from the burst alone, and the fixed one-second lifetime makes them die together.
    e.beginConstruction();
    auto& ps = e.scenes().active().createObject("Debris").addComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 0.5f;
    ps.rateOverTime = 0.0f;
    ps.startLifetime = {1.0f, 1.0f};
    ps.bursts = {{0.0f, count, 1, 0.01f}};
    e.endConstruction();
    return ps;
}

// The first run shows that nothing plays unasked. After play(), the checks fall at 0.1 s, at 0.6 s
// (past the 0.5 s duration, but within the 1 s lifetime) and at 1.2 s, when the particles are
// dead. The system counts as playing until then, although it stopped emitting long before.
TEST(ParticleSystemTest, BurstEmitsOnceAndTheSystemStopsWhenItsParticlesDie) {
    engine::Engine e;
    auto& ps = burstSystem(e, 25);
    run(e, 0.1);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_TRUE(ps.isStopped());
    ps.play();
    EXPECT_TRUE(ps.isPlaying());
    run(e, 0.1);
    EXPECT_EQ(ps.particleCount(), 25u);
    run(e, 0.5);
    EXPECT_EQ(ps.particleCount(), 25u);  // the burst does not repeat
    EXPECT_TRUE(ps.isPlaying());
    run(e, 0.6);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_FALSE(ps.isPlaying());
    ps.play();  // plays again from the start
    run(e, 0.05);
    EXPECT_EQ(ps.particleCount(), 25u);
}

// Two seconds at 30 a second give 60 particles. The ten-second lifetime keeps any from dying
// during the run, so the live count equals the number emitted; the tolerance of 2 allows for where
// the frames fall.
TEST(ParticleSystemTest, ContinuousEmissionFollowsTheRate) {
    engine::Engine e;
    auto& ps = e.scenes().active().createObject("Smoke").addComponent<engine::ParticleSystem>();
    ps.rateOverTime = 30.0f;
    ps.startLifetime = {10.0f, 10.0f};
    run(e, 2.0);
    EXPECT_NEAR(static_cast<double>(ps.particleCount()), 60.0, 2.0);
    EXPECT_TRUE(ps.isEmitting());
}

// Half a second at 20 a second gives about 10 particles, the oldest half a second old.
TEST(ParticleSystemTest, PauseFreezesAndStopLetsTheLiveParticlesFinish) {
    engine::Engine e;
    auto& ps = e.scenes().active().createObject("Smoke").addComponent<engine::ParticleSystem>();
    ps.rateOverTime = 20.0f;
    ps.startLifetime = {1.0f, 1.0f};
    ps.startSpeed = {2.0f, 2.0f};
    run(e, 0.5);
    ps.pause();
    EXPECT_TRUE(ps.isPaused());
    EXPECT_FALSE(ps.isPlaying());
    const size_t n = ps.particleCount();
    const glm::vec3 p0 = ps.particles().front().position;
    // Two seconds is twice the lifetime, so if particles still aged during the pause the count
    // would drop.
    run(e, 2.0);
    EXPECT_EQ(ps.particleCount(), n);
    EXPECT_EQ(ps.particles().front().position, p0);
    ps.play();  // resumes
    // The oldest particles reach only about 0.7 s of their 1 s here, so none has died and the
    // count can only have grown.
    run(e, 0.2);
    EXPECT_GT(ps.particleCount(), n);
    ps.stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());  // until the last particle dies
    const size_t live = ps.particleCount();
    run(e, 0.2);
    EXPECT_LE(ps.particleCount(), live);
    // Together with the 0.2 s before, this is longer than the lifetime, so even a particle emitted
    // just before stop() is gone.
    run(e, 1.0);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_TRUE(ps.isStopped());
}

// Pauses a child effect the moment it is created, as the player car's effects do.
class PausesChild : public engine::Script {
public:
    // The result of findChild is used without a check, so the scene has to hold an "Explosion"
    // child with a particle system under this object.
    void onCreate() override {
        auto* ps = gameObject().findChild("Explosion")->getComponent<engine::ParticleSystem>();
        ps->pause();
    }
};

TEST(ParticleSystemTest, AnEffectPausedWhenCreatedDoesNotPlayByItself) {
    engine::Engine e;
    engine::ParticleSystem* ps = nullptr;
    // The car is created before its child, and the child keeps its default of playing on awake.
    // The pause from the car's onCreate therefore has to hold against the child's own start; a
    // later play() must still work.
    e.scenes().registerScene(0, "S", [&](engine::Scene& s) {
        auto& car = s.createObject("Car");
        car.addComponent<PausesChild>();
        ps = &s.createObject("Explosion", &car).addComponent<engine::ParticleSystem>();  // plays on awake
    });
    e.scenes().loadNow(0);
    run(e, 0.5);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_TRUE(ps->isPaused());
    ps->play();
    run(e, 0.5);
    EXPECT_GT(ps->particleCount(), 0u);
}

// With a point shape and no speed the single particle stays exactly where it was emitted, at the
// origin, which allows exact comparison. Its five-second life outlasts the test.
TEST(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    engine::Engine e;
    auto& ps = burstSystem(e, 1);
    ps.shape = engine::ParticleSystem::Shape::Point;
    ps.startSpeed = {0.0f, 0.0f};
    ps.startLifetime = {5.0f, 5.0f};
    ps.play();
    run(e, 0.05);
    ASSERT_EQ(ps.particleCount(), 1u);
    ps.transform().setPosition({10, 0, 0});
    run(e, 0.1);
    EXPECT_EQ(ps.worldPosition(ps.particles().front()), glm::vec3(0.0f));
    // Only the reading of the stored position changes: the particle's (0, 0, 0) now counts from
    // the emitter, which stands at (10, 0, 0).
    ps.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    EXPECT_EQ(ps.worldPosition(ps.particles().front()), glm::vec3(10, 0, 0));
}

TEST(ParticleSystemTest, PlayingAParentPlaysItsChildren) {
    engine::Engine e;
    auto& parent = burstSystem(e, 3);
    // The child needs its own construction bracket, since the one in burstSystem has already
    // ended. Its burst of 4 differs from the parent's 3, so neither count can be mistaken for the
    // other.
    e.beginConstruction();
    auto& child = e.scenes().active().createObject("Sparks", &parent.gameObject()).addComponent<engine::ParticleSystem>();
    child.playOnAwake = false;
    child.rateOverTime = 0;
    child.bursts = {{0.0f, 4, 1, 0.01f}};
    e.endConstruction();
    parent.play();
    run(e, 0.05);
    EXPECT_EQ(parent.particleCount(), 3u);
    EXPECT_EQ(child.particleCount(), 4u);
    // No frame runs between this call and the checks: clearing takes effect at once and reaches
    // the child too.
    parent.stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child.isStopped());
    EXPECT_EQ(child.particleCount(), 0u);
}

// Particle randomness has to be repeatable and separate from the game's own generator. If effects
// drew from engine::Random, switching one on would change the game's later draws for the same
// seed.
TEST(ParticleSystemTest, SameRunGivesTheSameParticlesAndLeavesTheGameRandomAlone) {
    // Each call builds a fresh engine and returns the particle positions after half a second, so
    // two calls are two complete runs.
    auto positions = [] {
        engine::Engine e;
        auto& ps = e.scenes().active().createObject("Smoke").addComponent<engine::ParticleSystem>();
        ps.shape = engine::ParticleSystem::Shape::Sphere;
        ps.rateOverTime = 50;
        run(e, 0.5);
        std::vector<glm::vec3> out;
        for (const auto& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    // Notes the first draw after seed 5, then seeds again, so that the same draw is expected after
    // a particle run. One draw taken by the particles would shift it.
    engine::Random::initState(5);
    const uint32_t expected = engine::Random::next();
    engine::Random::initState(5);
    const auto a = positions();
    EXPECT_EQ(engine::Random::next(), expected);
    // The game's generator has moved on since the first run, so equal positions also show that the
    // particles do not depend on its state.
    EXPECT_EQ(a, positions());
    // Guards against two empty lists comparing equal; 0.5 s at 50 a second should give about 25.
    EXPECT_GT(a.size(), 20u);
}

// Each frame moves the trail 0.2 m, twice the minimum spacing, so each one lays a point. The last
// is at 59 * 0.2 = 11.8 m, and half a second of travel is 6 m, which puts the oldest near 5.8 m.
TEST(TrailRendererTest, LaysPointsAlongThePathAndForgetsOldOnes) {
    engine::Engine e;
    auto& trail = e.scenes().active().createObject("TireLF").addComponent<engine::TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    for (int i = 0; i < 60; ++i) {
        trail.transform().setPosition({0, 0, static_cast<float>(i) * 0.2f});
        e.frame(kFrame);
    }
    // The last half second of points, at 60 per second.
    EXPECT_NEAR(static_cast<double>(trail.positionCount()), 30.0, 1.5);
    EXPECT_EQ(trail.points().back().position, glm::vec3(0, 0, 59 * 0.2f));
    EXPECT_GT(trail.points().front().position.z, 5.5f);

    // With emitting off the object moves on for ten frames, but the newest point stays at 11.8 m.
    // The laid points still age, and after a further 0.6 s all are older than the 0.5 s limit.
    trail.emitting = false;
    for (int i = 60; i < 70; ++i) {
        trail.transform().setPosition({0, 0, static_cast<float>(i) * 0.2f});
        e.frame(kFrame);
    }
    EXPECT_EQ(trail.points().back().position, glm::vec3(0, 0, 59 * 0.2f));  // nothing new
    run(e, 0.6);
    EXPECT_EQ(trail.positionCount(), 0u);
}

// The expected count is one rather than zero: a trail that has not moved holds a single point.
TEST(TrailRendererTest, StandingStillAddsNoPoints) {
    engine::Engine e;
    auto& trail = e.scenes().active().createObject("TailL").addComponent<engine::TrailRenderer>();
    run(e, 1.0);
    EXPECT_EQ(trail.positionCount(), 1u);
}

// The room is time * 120 / spacing, rounded up, plus 2 for the ends: 0.12 s at 0.5 m gives 28.8,
// so 29 + 2 = 31. A time of zero or less leaves only the two ends, and a zero spacing or a very
// large result is held at kMostPoints.
TEST(TrailRendererTest, RingRoomFollowsLengthAndSpacing) {
    struct Case {
        const char* name;
        float time, minVertexDistance;
        size_t capacity;
    };
    const std::vector<Case> cases = {
        {"tyre mark", 0.7f, 0.5f, 170},  // 0.7 s at 120 m/s, a point every half metre, and the ends
        {"tail-light streak", 0.12f, 0.5f, 31},
        {"no length", 0.0f, 0.5f, 2},
        {"negative length", -1.0f, 0.5f, 2},
        {"no spacing", 1.0f, 0.0f, engine::TrailRenderer::kMostPoints},
        {"very long and fine", 60.0f, 0.01f, engine::TrailRenderer::kMostPoints},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::TrailRenderer::capacityFor(c.time, c.minVertexDistance), c.capacity) << c.name;
}

// Driven far enough to go round its ring many times: the points stay oldest first and the ring
// keeps its size, so steady driving never allocates.
TEST(TrailRendererTest, GoingRoundTheRingKeepsOrderAndRoom) {
    engine::Engine e;
    auto& trail = e.scenes().active().createObject("TireRR").addComponent<engine::TrailRenderer>();
    trail.time = 0.26f;
    trail.minVertexDistance = 0.5f;
    const size_t room = engine::TrailRenderer::capacityFor(trail.time, trail.minVertexDistance);
    // One metre a frame is 60 m/s, half the speed the ring is sized for, so it never fills up. 600
    // points still pass through it, which takes the write position round many times.
    for (int i = 0; i < 600; ++i) {
        trail.transform().setPosition({0, 0, static_cast<float>(i)});
        e.frame(kFrame);
        ASSERT_EQ(trail.capacity(), room) << "frame " << i;
    }
    const auto pts = trail.points();
    // 0.26 s is 15.6 frames, so the points kept span 15 whole frames and number 16, from z 584 to
    // z 599.
    ASSERT_EQ(pts.size(), 16u);  // the last quarter second at 60 points a second, both ends kept
    float z = pts.front().position.z;
    for (const auto& p : pts) {
        EXPECT_EQ(p.position.z, z);
        z += 1.0f;
    }
    EXPECT_EQ(pts.back().position.z, 599.0f);
}

// Faster than the ring was sized for: the oldest give way, the newest stay in order.
TEST(TrailRendererTest, AFullRingDropsItsOldestPoints) {
    engine::Engine e;
    auto& trail = e.scenes().active().createObject("TailR").addComponent<engine::TrailRenderer>();
    trail.time = 0.05f;
    trail.minVertexDistance = 2.0f;
    const size_t room = engine::TrailRenderer::capacityFor(trail.time, trail.minVertexDistance);
    // The 40 updates are 1 ms apart and span 39 ms, less than the 50 ms life, so no point expires
    // by age. Whatever is missing at the end was pushed out by newer points.
    for (int i = 0; i < 40; ++i) {
        trail.transform().setPosition({0, 0, 1000.0f * static_cast<float>(i)});
        trail.update(0.001 * i);
    }
    const auto pts = trail.points();
    ASSERT_EQ(pts.size(), room);
    for (size_t i = 0; i < room; ++i) EXPECT_EQ(pts[i].position.z, 1000.0f * static_cast<float>(40 - room + i));
}

// A trail made longer while it is laid gets a bigger ring and keeps what it laid.
TEST(TrailRendererTest, LengtheningKeepsTheLaidPoints) {
    engine::Engine e;
    auto& trail = e.scenes().active().createObject("TireRL").addComponent<engine::TrailRenderer>();
    trail.time = 0.05f;
    trail.minVertexDistance = 1.0f;
    // Again no point is old enough to expire: 19 ms have passed out of 50 ms.
    for (int i = 0; i < 20; ++i) {
        trail.transform().setPosition({0, 0, 100.0f * static_cast<float>(i)});
        trail.update(0.001 * i);
    }
    const size_t before = trail.positionCount();
    trail.time = 1.0f;
    // The last point was laid at 1900, so this one continues the even 100 m spacing. The loop at
    // the end would show a gap or a wrong order if growing the ring had copied the points badly.
    trail.transform().setPosition({0, 0, 2000.0f});
    trail.update(0.02);
    EXPECT_EQ(trail.capacity(), engine::TrailRenderer::capacityFor(1.0f, 1.0f));
    ASSERT_EQ(trail.positionCount(), before + 1);
    const auto pts = trail.points();
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_EQ(pts[i].position.z - pts[i - 1].position.z, 100.0f) << i;
}

// The clip runs x from 0 to 10 and back over two seconds, so x is 5 at 0.5 s and again at 2.5 s,
// which wraps to 0.5 s. One frame moves it by about 0.17, hence the tolerance of 0.2.
TEST(AnimationTest, LoopsItsClipWhileEnabledAndHoldsWhileDisabled) {
    engine::Engine e;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->addKey(0.0f, {0, 0, 0});
    clip->addKey(1.0f, {10, 0, 0}, engine::euler(0, 90, 0));
    clip->addKey(2.0f, {0, 0, 0});
    auto& obj = e.scenes().active().createObject("Main Camera");
    auto& anim = obj.addComponent<engine::Animation>(clip);
    run(e, 0.5);
    EXPECT_NEAR(obj.transform().localPosition().x, 5.0f, 0.2f);
    run(e, 2.0);  // 2.5 s: half a second into the second loop
    EXPECT_NEAR(obj.transform().localPosition().x, 5.0f, 0.2f);

    // While disabled, the animation must not write the transform, so the position set from outside
    // survives a full second. After one enabled frame the clip owns it again: x is back within the
    // clip's range and y returns to 0.
    anim.setEnabled(false);
    obj.transform().setPosition({100, 5, 0});  // a script moves it meanwhile
    run(e, 1.0);
    EXPECT_EQ(obj.transform().position(), glm::vec3(100, 5, 0));
    anim.setEnabled(true);
    e.frame(kFrame);
    EXPECT_LT(obj.transform().localPosition().x, 10.5f);  // back on the clip where it stopped
    EXPECT_EQ(obj.transform().localPosition().y, 0.0f);
}

// A quaternion and its negative stand for the same rotation, so halfway between 10 and 30 degrees
// is 20. Blending without first matching the signs would turn the long way round.
TEST(AnimationTest, SamplesRotationsByTheShortestPath) {
    engine::AnimationClip clip;
    clip.addKey(0.0f, {}, engine::euler(0, 10, 0));
    clip.addKey(1.0f, {}, -engine::euler(0, 30, 0));  // the same turn, written the other way
    const glm::quat mid = clip.sample(0.5f).rotation;
    EXPECT_NEAR(glm::degrees(glm::angle(mid * glm::inverse(engine::euler(0, 20, 0)))), 0.0f, 0.1f);
}

// Lighting and light maps are reached through static calls, not through a scene object, so they
// could outlive a scene change. Scene B sets nothing, so what is seen after loading it comes from
// the reset alone.
TEST(RenderWorldTest, ANewSceneStartsWithDefaultLightingAndNoLightMaps) {
    engine::Engine e;
    e.scenes().registerScene(0, "A", [](engine::Scene&) {
        engine::RenderSettings::current().ambientLight = glm::vec4(0.1585084f, 0.1647939f, 0.245283f, 1);
        engine::Lightmaps::setLightmaps({{engine::Texture::black()}, {engine::Texture::white()}});
    });
    e.scenes().registerScene(1, "B", [](engine::Scene&) {});
    e.scenes().loadNow(0);
    EXPECT_EQ(engine::Lightmaps::count(), 2u);
    EXPECT_FLOAT_EQ(engine::RenderSettings::current().ambientLight.b, 0.245283f);
    e.scenes().loadNow(1);
    EXPECT_EQ(engine::Lightmaps::count(), 0u);
    EXPECT_EQ(engine::RenderSettings::current().ambientLight, engine::RenderSettings{}.ambientLight);
}

// Looks the volume up while the scene is still waking, as the options panels do.
class FindsVolume : public engine::Script {
public:
    engine::PostProcessVolume* found = nullptr;
    engine::Bloom* bloom = nullptr;
    engine::Vignette* vignette = nullptr;
    engine::ColorAdjustments* color = nullptr;
    // An override that the profile lacks leaves its pointer null, as the test checks with color.
    void onCreate() override {
        found = engine::PostProcessVolume::first();
        if (found) {
            found->profile->tryGet(bloom);
            found->profile->tryGet(vignette);
            found->profile->tryGet(color);
        }
    }
};

TEST(RenderWorldTest, TheVolumeIsFoundBeforeItsObjectWakesAndOverridesCanBeMissing) {
    engine::Engine e;
    FindsVolume* finder = nullptr;
    auto profile = std::make_shared<engine::VolumeProfile>();
    profile->add<engine::Bloom>();
    profile->add<engine::Vignette>();
    e.scenes().registerScene(0, "S", [&](engine::Scene& s) {
        // The finder is created before the volume, so its onCreate runs while the volume's object
        // has not woken yet. Swapping these two lines would leave that case untested.
        finder = &s.createObject("Options").addComponent<FindsVolume>();
        s.createObject("PostProcess").addComponent<engine::PostProcessVolume>(profile);
    });
    e.scenes().loadNow(0);
    ASSERT_NE(finder->found, nullptr);
    EXPECT_EQ(finder->bloom, profile->get<engine::Bloom>());
    EXPECT_EQ(finder->vignette, profile->get<engine::Vignette>());
    EXPECT_EQ(finder->color, nullptr);
    EXPECT_EQ(engine::PostProcessVolume::applied(), finder->found);
}

TEST(RenderWorldTest, ARendererWokenInsideASystemsCallJoinsSafely) {
    engine::Engine e;
    auto& input = e.ensureSystem<engine::InputSystem>();
    engine::MeshRenderer* made = nullptr;
    // Scripted input runs inside the input system's frame start; what it wakes may need the
    // render world, which does not exist yet.
    input.addFeeder([&] {
        // The feeder is called again on later frames; without this guard a second renderer would
        // be made and the count of 1 at the end would fail.
        if (made) return;
        auto& obj = e.scenes().active().createObject("Pickup");
        made = &obj.addComponent<engine::MeshRenderer>(engine::Mesh::box(), engine::Material::make(glm::vec4(1.0f)));
    });
    e.frame(kFrame);
    e.frame(kFrame);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->visible());
    EXPECT_EQ(engine::RenderWorld::current().meshRenderers.size(), 1u);
}

}  // namespace engine_effects_test
