// Car effects and the blast, on small hand-made cars: what is collected, what missing content
// does, the main menu, and the blast's stress by distance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameExecutionOrder.h"
#include "game/camera/ShakeableTransform.h"
#include "game/effects/Explosion.h"
#include "game/effects/PlayerCarVFX.h"
#include "game/effects/TrafficCarVFX.h"

namespace game_effects_test {

using engine::GameObject;

// A power of two is exact in binary, so adding up frame times brings no rounding error: 64 frames
// are exactly one second.
constexpr double kFrame = 1.0 / 64.0;

// A car with the effect groups; each part can be left out.
struct CarParts {
    // When false the car is a bare object and the other two flags have no effect.
    bool vfx = true;
    bool particles = true;
    bool inactiveTrail = false;
};

// The effect components are given no references, so they have to find these parts by name below
// the car. Renaming an object here changes what they collect.
GameObject& makeCar(engine::Scene& s, const CarParts& p) {
    GameObject& car = s.createObject("Car");
    if (!p.vfx) return car;
    GameObject& vfx = s.createObject("VFX", &car);
    GameObject& lights = s.createObject("Lights", &vfx);
    s.createObject("HeadLights", &lights);
    s.createObject("TailLights", &lights);
    if (p.particles)
        for (const char* name : {"Explosion", "ScratchDebris", "DamageSmoke"})
            s.createObject(name, &vfx).addComponent<engine::ParticleSystem>();
    for (const char* name : {"TireTrailLeft", "TailTrailLeft"}) s.createObject(name, &vfx).addComponent<engine::TrailRenderer>();
    GameObject& off = s.createObject("TireTrailOff", &vfx);
    off.addComponent<engine::TrailRenderer>();
    // Switched off before the caller adds the effect component, so that component never sees this
    // trail active.
    if (p.inactiveTrail) off.setActive(false);
    return car;
}

// Builds one scene and runs one frame, so that components have started before a test looks at
// them. The scene's name is a parameter because the car effects behave differently in the main
// menu.
struct Rig {
    engine::Engine engine;
    template <class F>
    explicit Rig(const char* sceneName, F&& build) {
        game::GameExecutionOrder::install();
        // Holds build by reference, which is enough because the scene is loaded within this
        // constructor, while the argument still exists.
        engine.scenes().registerScene(0, sceneName, [&](engine::Scene& s) { build(s); });
        engine.scenes().loadNow(sceneName);
        engine.frame(kFrame);
    }
};

// Two tyre trails are created, TireTrailLeft and TireTrailOff, so switching the second off leaves
// one. The single tail trail is counted in both cases.
TEST(EffectsTest, OnlyTrailsActiveAtTheStartAreControlled) {
    struct Case {
        const char* name;
        bool inactiveTrail;
        size_t tyres;
    };
    const Case cases[] = {{"all on", false, 2}, {"one off", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::PlayerCarVFX* vfx = nullptr;
        Rig rig("ForestScene", [&](engine::Scene& s) {
            CarParts p;
            p.inactiveTrail = c.inactiveTrail;
            vfx = &makeCar(s, p).addComponent<game::PlayerCarVFX>();
        });
        EXPECT_EQ(vfx->tireTrailsList.size(), c.tyres);
        EXPECT_EQ(vfx->tailLightTrailsList.size(), 1u);
    }
}

// The car has all its parts, so the empty lists come from the scene's name and not from missing
// trails. The lights are still found, or they could not be switched off.
TEST(EffectsTest, TheMainMenuCarCollectsNothingAndKeepsItsLightsOff) {
    game::PlayerCarVFX* vfx = nullptr;
    Rig rig("MainMenuScene", [&](engine::Scene& s) { vfx = &makeCar(s, {}).addComponent<game::PlayerCarVFX>(); });
    EXPECT_TRUE(vfx->tireTrailsList.empty());
    EXPECT_TRUE(vfx->tailLightTrailsList.empty());
    ASSERT_NE(vfx->carHeadLights, nullptr);
    EXPECT_FALSE(vfx->carHeadLights->activeSelf());
    EXPECT_FALSE(vfx->carTailLights->activeSelf());
}

TEST(EffectsTest, MissingContentLeavesTheEffectsOutWithoutFailing) {
    struct Case {
        const char* name;
        CarParts parts;
    };
    // The first car has nothing below it; the second keeps its lights and trails and lacks only
    // the particle systems. That is why the headlights are expected in the second case alone.
    const Case cases[] = {{"no VFX", {false, false, false}}, {"no particles", {true, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::PlayerCarVFX* player = nullptr;
        game::TrafficCarVFX* traffic = nullptr;
        Rig rig("ForestScene", [&](engine::Scene& s) {
            player = &makeCar(s, c.parts).addComponent<game::PlayerCarVFX>();
            traffic = &makeCar(s, c.parts).addComponent<game::TrafficCarVFX>();
        });
        // A further frame runs the updates too, with the missing parts still null.
        rig.engine.frame(kFrame);
        EXPECT_EQ(player->explosion, nullptr);
        EXPECT_EQ(player->damageSmoke, nullptr);
        EXPECT_EQ(traffic->carHeadLights != nullptr, c.parts.vfx);
    }
}

// The values follow stress × (1 − (distance / range)²): half way gives 0.6 × 0.75 = 0.45, where a
// straight line would give 0.3. Beyond the range the formula would turn negative, so the result
// stops at 0. A range of zero or less cannot be divided by meaningfully and gives the full 0.6.
TEST(EffectsTest, StressFallsFromTheBlastToTheRange) {
    struct Case {
        const char* name;
        float distance, range, expected;
    };
    const Case cases[] = {
        {"at the blast", 0.0f, 45.0f, 0.6f},
        {"half way", 22.5f, 45.0f, 0.45f},
        {"at the range", 45.0f, 45.0f, 0.0f},
        {"beyond it", 90.0f, 45.0f, 0.0f},
        {"no range", 10.0f, 0.0f, 0.6f},
        {"negative range", 10.0f, -3.0f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float s = game::Explosion::StressAt(c.distance, c.range, 0.6f);
        EXPECT_FALSE(std::isnan(s));
        EXPECT_NEAR(s, c.expected, 1e-6f);
    }
}

TEST(EffectsTest, TheBlastShakesItsTargetAfterTheDelayAndCopesWithoutOne) {
    struct Case {
        const char* name;
        bool target;
        float range;
        float trauma;
    };
    // 10 units in a range of 20 is half way, hence 0.45; a range of 0 gives the full 0.6 at the
    // same distance.
    const Case cases[] = {{"10 units off", true, 20.0f, 0.45f}, {"no range", true, 0.0f, 0.6f}, {"no target", false, 20.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::ShakeableTransform* shake = nullptr;
        Rig rig("ForestScene", [&](engine::Scene& s) {
            // The shake sits at its parent's origin, so the distance is the parent's.
            GameObject& rigObj = s.createObject("CameraRig");
            rigObj.transform().setPosition(glm::vec3(0, 0, 10));
            shake = &s.createObject("Camera", &rigObj).addComponent<game::ShakeableTransform>();
            // Without recovery the trauma keeps the value the blast gave it, so it can be compared
            // after many frames.
            shake->recoverySpeed = 0.0f;
            GameObject& blast = s.createObject("Blast");
            // Not playing by itself, so the final check shows that the blast started the
            // particles.
            blast.addComponent<engine::ParticleSystem>().playOnAwake = false;
            auto& e = blast.addComponent<game::Explosion>();
            if (c.target) e.setTarget(shake);
            e.setRange(c.range);
        });
        // One frame has already run in the rig, so a zero here shows that the shake waits for its
        // delay.
        EXPECT_EQ(shake->trauma, 0.0f);
        // 70 frames are about 1.09 s of game time, enough for the delay to pass.
        for (int i = 0; i < 70; ++i) rig.engine.frame(kFrame);
        EXPECT_NEAR(shake->trauma, c.trauma, 1e-5f);
        // Holds in the case without a target too: a missing target drops the shake but not the
        // particles.
        EXPECT_EQ(GameObject::find("Blast")->getComponent<engine::ParticleSystem>()->isPlaying(), true);
    }
}

}  // namespace game_effects_test
