// What rain needs from the renderer: particles drawn as streaks along their motion, and wet
// ground that takes a sheen of the fog's colour and of the lights while walls stay as they are.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "support/RenderFixture.h"

namespace engine_rain_render_test {

using RainRenderTest = testsupport::RenderFixture;

// The bounding box, in pixels, of what is brighter than the black background.
struct Extent {
    int width = 0;
    int height = 0;
};
Extent litExtent(const engine::Texture& p) {
    int x0 = p.width(), x1 = -1, y0 = p.height(), y1 = -1;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (glm::vec3(p.pixel(x, y)).g > 0.1f) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? Extent{} : Extent{x1 - x0 + 1, y1 - y0 + 1};
}

struct StreakCase {
    const char* name;
    engine::ParticleSystem::RenderMode mode;
    engine::ParticleSystem::SimulationSpace space;
    bool tall;  // much taller than wide
};

class RainRenderStreaks : public RainRenderTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(RainRenderStreaks, AFallingParticleIsDrawnAlongItsMotionOnlyWhenStretched) {
    const StreakCase& c = GetParam();
    camera({0, 0, -10}, {0, 0, 0});
    engine.beginConstruction();
    auto& drop = scene().createObject("Drop").addComponent<engine::ParticleSystem>();
    // Emitted along the object's forward, turned to point down.
    drop.transform().setRotation(glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)));
    drop.transform().setPosition({0, 2, 0});
    drop.playOnAwake = false;
    drop.rateOverTime = 0.0f;
    drop.shapeRadius = 0.0f;
    drop.shapeAngle = 0.0f;
    drop.startSpeed = {10.0f, 10.0f};
    drop.startSize = {0.3f, 0.3f};
    drop.startColor = {0.0f, 1.0f, 0.0f, 1.0f};
    drop.endColor = glm::vec4(1.0f);
    drop.renderMode = c.mode;
    drop.simulationSpace = c.space;
    drop.lengthScale = 1.0f;
    drop.velocityScale = 0.3f;  // 3 m behind the head
    engine.endConstruction();
    drop.emit(1);
    const auto p = frame();
    keep(*p, std::string("streak_") + c.name);
    const Extent e = litExtent(*p);
    ASSERT_GT(e.width, 0) << "the drop is drawn";
    if (c.tall)
        EXPECT_GT(e.height, 5 * e.width);
    else
        EXPECT_LT(e.height, 2 * e.width);
}

const StreakCase kStreakCases[] = {
    {"BillboardIsSquare", engine::ParticleSystem::RenderMode::Billboard, engine::ParticleSystem::SimulationSpace::World,
     false},
    {"StretchedWorld", engine::ParticleSystem::RenderMode::Stretched, engine::ParticleSystem::SimulationSpace::World, true},
    // Local particles move in the object's frame: the streak still follows the fall, not the frame's +Z.
    {"StretchedLocal", engine::ParticleSystem::RenderMode::Stretched, engine::ParticleSystem::SimulationSpace::Local, true},
};

INSTANTIATE_TEST_SUITE_P(Rain, RainRenderStreaks, ::testing::ValuesIn(kStreakCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WetCase {
    const char* name;
    float wetness;
    bool sheen;  // the far ground turns toward the fog's blue
};

class RainRenderWet : public RainRenderTest, public ::testing::WithParamInterface<WetCase> {};

TEST_P(RainRenderWet, WetGroundTakesTheFogsSheenAndWallsStayDry) {
    const WetCase& c = GetParam();
    camera({0, 1.5f, -10}, {0, 0.5f, 10});
    sun({0.2f, -1.0f, 0.3f}, glm::vec4(1.0f), 0.5f);
    auto& rs = engine::RenderSettings::current();
    rs.ambientLight = glm::vec4(0.2f, 0.2f, 0.2f, 1);
    rs.fogColor = glm::vec4(0, 0, 1, 1);  // fog off: only the sheen shows it
    rs.wetness = c.wetness;
    auto& ground = scene().createObject("Ground");
    ground.addComponent<engine::MeshRenderer>(engine::Mesh::plane(60, 60), engine::Material::make({0.3f, 0.3f, 0.3f, 1}));
    box("Wall", {-3.0f, 1.0f, 0.0f}, engine::Material::make({0.6f, 0.6f, 0.6f, 1}), glm::vec3(2.0f));
    const auto p = frame();
    keep(*p, std::string("wet_") + c.name);
    auto at = [&](const glm::vec3& world) {
        const auto s = engine::Camera::main()->worldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = kHeight - static_cast<int>(s.y);
        return mean(*p, x - 2, y - 2, x + 2, y + 2);
    };
    const glm::vec3 far = at({2.0f, 0.0f, 25.0f});
    const glm::vec3 wallFace = at({-3.0f, 1.0f, -1.0f});
    EXPECT_NEAR(wallFace.r, wallFace.b, 0.02f) << "a wall faces sideways and stays dry";
    if (c.sheen)
        EXPECT_GT(far.b, far.r + 0.15f);
    else
        EXPECT_NEAR(far.b, far.r, 0.02f);
}

const WetCase kWetCases[] = {
    {"Dry", 0.0f, false},
    {"Soaked", 1.0f, true},
};

INSTANTIATE_TEST_SUITE_P(Rain, RainRenderWet, ::testing::ValuesIn(kWetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A lamp over a wet road shines back from the point where the road mirrors it toward the camera.
TEST_F(RainRenderTest, WetGroundMirrorsALampTowardTheCamera) {
    camera({0, 1.5f, -10}, {0, 0.5f, 10});
    auto& rs = engine::RenderSettings::current();
    rs.ambientLight = glm::vec4(0, 0, 0, 1);
    rs.fogColor = glm::vec4(0, 0, 0, 1);
    auto& ground = scene().createObject("Ground");
    ground.addComponent<engine::MeshRenderer>(engine::Mesh::plane(60, 60), engine::Material::make({0.3f, 0.3f, 0.3f, 1}));
    auto& lamp = scene().createObject("Lamp");
    lamp.transform().setPosition({0, 1, 5});
    auto& l = lamp.addComponent<engine::Light>(engine::Light::Type::Point);
    l.intensity = 20.0f;
    l.range = 10.0f;
    // Camera 1.5 up at -10, lamp 1 up at 5: the mirror point is where 1.5 / (z + 10) = 1 / (5 - z).
    const glm::vec3 mirror(0.0f, 0.0f, -1.0f);
    auto brightnessAt = [&](float wetness) {
        rs.wetness = wetness;
        const auto p = frame();
        keep(*p, wetness > 0.0f ? "wet_lamp" : "dry_lamp");
        const auto s = engine::Camera::main()->worldToScreenPoint(mirror);
        const int x = static_cast<int>(s.x), y = kHeight - static_cast<int>(s.y);
        return luma(mean(*p, x - 1, y - 1, x + 1, y + 1));
    };
    const float dry = brightnessAt(0.0f);
    const float wet = brightnessAt(1.0f);
    EXPECT_LT(dry, 0.1f);
    EXPECT_GT(wet, dry + 0.3f);
}

}  // namespace engine_rain_render_test
