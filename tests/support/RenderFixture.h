/*
 * Builds a small off-screen renderer before each test and tears it down afterwards. A test fills
 * the active scene with camera(), sun() and box(), then calls frame() to advance the engine and
 * capture a picture. mean() and luma() reduce regions of that picture to numbers the test can
 * compare. The helpers return references to live components, so a test can change one and call
 * frame() again to see the effect.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace testsupport {

// An engine with an off-screen renderer (SDL's off-screen driver, Mesa's llvmpipe) and helpers
// to place a camera, lights and boxes and to read back what was drawn. Skips the test when no
// GL context can be made.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;
    engine::Engine engine;
    // Declared after engine, so it is destroyed first even if TearDown() has not reset it.
    std::unique_ptr<engine::RenderSystem> renderer;

    void SetUp() override {
        engine::RenderSystem::Options o;
        o.window.offscreen = true;
        o.width = kWidth;
        o.height = kHeight;
        try {
            renderer = std::make_unique<engine::RenderSystem>(engine, o);
        } catch (const std::exception& e) {
            // Skipping here leaves renderer null and the test body unrun. TearDown() still
            // follows, where resetting a null pointer does nothing.
            GTEST_SKIP() << "no OpenGL context: " << e.what();
        }
    }
    void TearDown() override { renderer.reset(); }

    engine::Scene& scene() { return engine.scenes().active(); }

    engine::Camera& camera(const glm::vec3& position, const glm::vec3& target) {
        auto& obj = scene().createObject("Main Camera");
        obj.setTag("MainCamera");
        obj.transform().setPosition(position);
        // target must differ from position and not lie straight above or below it, or no rotation
        // can be derived. From (0, 0, -5) to the origin the direction is (0, 0, 1), which gives
        // the identity rotation.
        obj.transform().setRotation(glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0)));
        auto& cam = obj.addComponent<engine::Camera>();
        cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
        cam.backgroundColor = glm::vec4(0, 0, 0, 1);
        return cam;
    }
    engine::Light& sun(const glm::vec3& direction, const glm::vec4& color = glm::vec4(1.0f), float intensity = 1.0f) {
        auto& obj = scene().createObject("Sun");
        // The direction becomes the object's forward axis and need not have unit length. It must
        // not be vertical: tilt a noon sun slightly, as in (0, -1, 0.1).
        obj.transform().setRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0)));
        auto& l = obj.addComponent<engine::Light>(engine::Light::Type::Directional);
        l.color = color;
        l.intensity = intensity;
        return l;
    }
    engine::MeshRenderer& box(const std::string& name, const glm::vec3& position, std::shared_ptr<engine::Material> m,
                              const glm::vec3& size = glm::vec3(1.0f)) {
        auto& obj = scene().createObject(name);
        obj.transform().setPosition(position);
        // The size goes into the mesh itself, so the transform's scale is left alone.
        return obj.addComponent<engine::MeshRenderer>(engine::Mesh::box(size), std::move(m));
    }

    std::shared_ptr<engine::Texture> frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame(1.0 / 60.0);
        // Captured after the loop, so only the last frame is returned.
        return renderer->capture();
    }

    // Keeps the picture for a person to look at: <build>/tests/pictures/<name>.png.
    static void keep(const engine::Texture& picture, const std::string& name) {
        const auto dir = std::filesystem::current_path() / "pictures";
        std::filesystem::create_directories(dir);
        picture.writePng((dir / (name + ".png")).string());
    }

    // Mean colour over a rectangle of the picture (pixels, top-left origin).
    static glm::vec3 mean(const engine::Texture& p, int x0, int y0, int x1, int y1) {
        glm::vec3 sum(0.0f);
        int n = 0;
        // The right and bottom edges are excluded: corners (10, 10) and (12, 12) cover four
        // pixels.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                sum += glm::vec3(p.pixel(x, y));
                ++n;
            }
        // An empty rectangle gives black instead of dividing by zero.
        return n ? sum / static_cast<float>(n) : sum;
    }
    static float luma(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
};

}  // namespace testsupport
