#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Script.h"
#include "engine/render/Bloom.h"
#include "engine/render/Lightmaps.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/Vignette.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/RenderFixture.h"

namespace {

using testsupport::RenderFixture;

// Counts the pixels of a picture half where one channel clearly dominates.
int countDominant(const engine::Texture& p, int channel, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::vec4 c = p.pixel(x, y);
            const float v = c[channel], o1 = c[(channel + 1) % 3], o2 = c[(channel + 2) % 3];
            if (v > 0.2f && v > 2.0f * o1 && v > 2.0f * o2) ++n;
        }
    return n;
}

TEST_F(RenderFixture, PlusXIsOnTheRightOfThePicture) {
    camera({0, 1, -6}, {0, 1, 0});
    sun({0.3f, -0.5f, 1.0f});
    box("Red", {1.5f, 1, 0}, engine::Material::make({1, 0, 0, 1}));
    box("Blue", {-1.5f, 1, 0}, engine::Material::make({0, 0, 1, 1}));
    const auto p = frame();
    keep(*p, "plus_x_right");
    const int half = kWidth / 2;
    EXPECT_GT(countDominant(*p, 0, half, kWidth), 500);  // red on the right
    EXPECT_EQ(countDominant(*p, 0, 0, half), 0);
    EXPECT_GT(countDominant(*p, 2, 0, half), 500);  // blue on the left
    EXPECT_EQ(countDominant(*p, 2, half, kWidth), 0);
}

TEST_F(RenderFixture, FacesTowardTheCameraAreTheOnesDrawn) {
    // Lit from behind the camera, the near face is bright; were the windings read the wrong way
    // round, the far face (in shadow) would show instead.
    camera({0, 0, -5}, {0, 0, 0});
    sun({0, 0, 1});
    engine::RenderSettings::current().ambientLight = glm::vec4(0.1f, 0.1f, 0.1f, 1);
    box("Box", {0, 0, 0}, engine::Material::make({1, 1, 1, 1}));
    const auto p = frame();
    EXPECT_GT(luma(mean(*p, kWidth / 2 - 5, kHeight / 2 - 5, kWidth / 2 + 5, kHeight / 2 + 5)), 0.9f);
}

TEST_F(RenderFixture, ManyBoxesOfOneMeshAndMaterialDrawInOneCall) {
    camera({0, 10, -30}, {0, 0, 20});
    sun({0.3f, -1, 0.5f});
    const auto mesh = engine::Mesh::box();
    const auto mat = engine::Material::make({0.8f, 0.6f, 0.2f, 1});
    for (int i = 0; i < 200; ++i) {
        auto& obj = scene().createObject("Box");
        obj.transform().setPosition({static_cast<float>(i % 20 - 10) * 2.0f, 0, static_cast<float>(i / 20) * 4.0f});
        obj.addComponent<engine::MeshRenderer>(mesh, mat);
    }
    frame();
    EXPECT_EQ(renderer->stats().meshInstances + renderer->stats().culled, 200u);
    EXPECT_EQ(renderer->stats().sceneDrawCalls, 1u);
}

TEST_F(RenderFixture, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    camera({0, 0, -5}, {0, 0, 0});
    sun({0, 0, 1});
    auto& r = box("Box", {0, 0, 0}, engine::Material::make({1, 1, 1, 1}));
    r.setEnabled(false);
    EXPECT_LT(luma(mean(*frame(), 150, 80, 170, 100)), 0.01f);
    r.setEnabled(true);
    EXPECT_GT(luma(mean(*frame(), 150, 80, 170, 100)), 0.5f);
    r.gameObject().setActive(false);
    EXPECT_LT(luma(mean(*frame(), 150, 80, 170, 100)), 0.01f);
}

TEST_F(RenderFixture, TextIsDrawnInItsRectangle) {
    camera({0, 0, -5}, {0, 0, 0});
    auto& canvasObj = scene().createObject("Canvas");
    canvasObj.addComponent<engine::Canvas>();
    auto& label = scene().createObject("Label", &canvasObj);
    label.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {800, 200});
    auto& text = label.addComponent<engine::Text>();
    text.setText("GO!");
    text.setFontSize(120);
    text.setAlignment(engine::TextAnchor::MiddleCenter);
    text.setColor({1, 1, 1, 1});
    auto p = frame();
    keep(*p, "text_go");
    const engine::Rect r = engine::RectTransform::screenRectOf(label);
    int inside = 0, outside = 0;
    for (int y = 0; y < p->height(); ++y)
        for (int x = 0; x < p->width(); ++x) {
            if (p->pixel(x, y).r < 0.5f) continue;
            (r.contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) ? inside : outside)++;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);

    text.setText("");
    p = frame();
    EXPECT_LT(luma(mean(*p, 0, 0, kWidth, kHeight)), 0.001f);
}

struct PostScene {
    std::shared_ptr<engine::VolumeProfile> profile = std::make_shared<engine::VolumeProfile>();
};

TEST_F(RenderFixture, VignetteDarkensTheCornersOnlyWhileActive) {
    auto& cam = camera({0, 0, -5}, {0, 0, 0});
    cam.backgroundColor = glm::vec4(0.6f, 0.6f, 0.6f, 1);
    auto profile = std::make_shared<engine::VolumeProfile>();
    auto& vignette = profile->add<engine::Vignette>();
    vignette.intensity = 0.5f;
    vignette.active = false;
    scene().createObject("PostProcess").addComponent<engine::PostProcessVolume>(profile);

    auto off = frame();
    vignette.active = true;
    auto on = frame();
    keep(*on, "vignette_on");
    vignette.active = false;
    auto offAgain = frame();

    auto corner = [&](const engine::Texture& p) { return luma(mean(p, 0, 0, 8, 8)); };
    auto centre = [&](const engine::Texture& p) { return luma(mean(p, 155, 85, 165, 95)); };
    EXPECT_NEAR(corner(*off), 0.6f, 0.01f);
    EXPECT_NEAR(centre(*off), 0.6f, 0.01f);
    EXPECT_LT(corner(*on), 0.4f);
    EXPECT_NEAR(centre(*on), 0.6f, 0.02f);
    EXPECT_NEAR(corner(*offAgain), 0.6f, 0.01f);
}

TEST_F(RenderFixture, BloomAddsAHaloAroundAnEmissiveBoxOnlyWhileActive) {
    camera({0, 0, -8}, {0, 0, 0});
    box("Lamp", {0, 0, 0}, engine::Material::emissive({1, 1, 1, 1}, {4, 3, 2}), glm::vec3(1.0f));
    auto profile = std::make_shared<engine::VolumeProfile>();
    auto& bloom = profile->add<engine::Bloom>();
    bloom.intensity = 1.0f;
    bloom.threshold = 0.9f;
    bloom.active = false;
    scene().createObject("PostProcess").addComponent<engine::PostProcessVolume>(profile);

    auto off = frame();
    bloom.active = true;
    auto on = frame();
    keep(*off, "bloom_off");
    keep(*on, "bloom_on");
    bloom.active = false;
    auto offAgain = frame();

    // A band beside the box, outside its edge.
    const auto rect = engine::Camera::main()->worldToScreenPoint({0.5f, 0, -0.5f});
    const int x0 = static_cast<int>(rect.x) + 4, y0 = kHeight / 2 - 3;
    auto halo = [&](const engine::Texture& p) { return luma(mean(p, x0, y0, x0 + 6, y0 + 6)); };
    EXPECT_LT(halo(*off), 0.01f);
    EXPECT_GT(halo(*on), 0.1f);
    EXPECT_LT(halo(*offAgain), 0.01f);
    EXPECT_GT(luma(mean(*off, 158, 88, 162, 92)), 0.99f);  // the box itself
}

// Draws a texture over the whole screen in the GUI pass, as the screen fade does.
class Overlay : public engine::Script {
public:
    float alpha = 0.5f;
    void onGui() override {
        const glm::vec4 c = engine::Gui::color();
        engine::Gui::setColor({c.r, c.g, c.b, alpha});
        engine::Gui::setDepth(-1000);
        engine::Gui::drawTexture({0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
                                 "test-black");
    }
};

TEST_F(RenderFixture, GuiOverlayAtHalfOpacityHalvesTheBrightness) {
    engine::TextureLibrary::add("test-black", engine::Texture::black());
    auto& cam = camera({0, 0, -5}, {0, 0, 0});
    cam.backgroundColor = glm::vec4(0.8f, 0.6f, 0.4f, 1);
    auto before = frame();
    auto& overlay = scene().createObject("Fader").addComponent<Overlay>();
    auto after = frame();
    keep(*after, "gui_half");
    const glm::vec3 a = mean(*before, 0, 0, kWidth, kHeight), b = mean(*after, 0, 0, kWidth, kHeight);
    EXPECT_NEAR(b.r, a.r * 0.5f, 0.01f);
    EXPECT_NEAR(b.g, a.g * 0.5f, 0.01f);
    EXPECT_NEAR(b.b, a.b * 0.5f, 0.01f);
    overlay.alpha = 1.0f;
    EXPECT_LT(luma(mean(*frame(), 0, 0, kWidth, kHeight)), 0.005f);
    overlay.alpha = 0.0f;
    EXPECT_NEAR(luma(mean(*frame(), 0, 0, kWidth, kHeight)), luma(a), 0.005f);
}

}  // namespace
