#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Script.h"
#include "engine/render/Bloom.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/Lightmaps.h"
#include "engine/core/MathUtil.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/Vignette.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/RenderFixture.h"

namespace engine_render_test {

// Named for the file: the pictures these tests take come from the renderer.
using RenderTest = testsupport::RenderFixture;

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

TEST_F(RenderTest, PlusXIsOnTheRightOfThePicture) {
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

TEST_F(RenderTest, FacesTowardTheCameraAreTheOnesDrawn) {
    // Lit from behind the camera, the near face is bright; were the windings read the wrong way
    // round, the far face (in shadow) would show instead.
    camera({0, 0, -5}, {0, 0, 0});
    sun({0, 0, 1});
    engine::RenderSettings::current().ambientLight = glm::vec4(0.1f, 0.1f, 0.1f, 1);
    box("Box", {0, 0, 0}, engine::Material::make({1, 1, 1, 1}));
    const auto p = frame();
    EXPECT_GT(luma(mean(*p, kWidth / 2 - 5, kHeight / 2 - 5, kWidth / 2 + 5, kHeight / 2 + 5)), 0.9f);
}

TEST_F(RenderTest, ManyBoxesOfOneMeshAndMaterialDrawInOneCall) {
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

TEST_F(RenderTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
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

// A large centred label on a canvas of its own.
engine::Text& bigLabel(engine::Scene& scene) {
    auto& canvasObj = scene.createObject("Canvas");
    canvasObj.addComponent<engine::Canvas>();
    auto& label = scene.createObject("Label", &canvasObj);
    label.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {800, 200});
    auto& text = label.addComponent<engine::Text>();
    text.setFontSize(120);
    text.setAlignment(engine::TextAnchor::MiddleCenter);
    return text;
}

TEST_F(RenderTest, TextIsDrawnInItsRectangle) {
    camera({0, 0, -5}, {0, 0, 0});
    auto& text = bigLabel(scene());
    auto& label = text.gameObject();
    text.setText("GO!");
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

TEST_F(RenderTest, VignetteDarkensTheCornersOnlyWhileActive) {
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

// With bloom on, the vignette may come another way (filtered from the bloom's own grid); the
// picture must not show it: every pixel, the edges too, as without bloom.
struct VignetteWithBloomCase {
    const char* name;
    int width, height;
    float intensity, smoothness;
    bool rounded;
    glm::vec2 center;
};
const VignetteWithBloomCase kVignetteWithBloom[] = {
    {"authored look, game size", 1280, 720, 0.3f, 0.45f, false, {0.5f, 0.5f}},
    {"strong, game size", 1280, 720, 0.4f, 1.0f, false, {0.5f, 0.5f}},
    {"sizes not a multiple of four", 642, 361, 0.3f, 0.45f, false, {0.5f, 0.5f}},
    {"rounded, off centre, steep", 800, 450, 0.4f, 1.0f, true, {0.4f, 0.6f}},
    {"low power", 640, 360, 0.4f, 0.01f, false, {0.5f, 0.5f}},
    {"black corners", 640, 360, 1.0f, 0.1f, false, {0.5f, 0.5f}},
    {"small picture", 320, 180, 0.3f, 0.45f, false, {0.5f, 0.5f}},
};

TEST_F(RenderTest, VignetteLooksTheSameWithBloomOn) {
    auto& cam = camera({0, 0, -5}, {0, 0, 0});
    cam.backgroundColor = glm::vec4(1.3f, 1.1f, 0.8f, 1);  // partly brighter than white: errors in the factor grow
    auto profile = std::make_shared<engine::VolumeProfile>();
    auto& vignette = profile->add<engine::Vignette>();
    auto& bloom = profile->add<engine::Bloom>();
    bloom.threshold = 5.0f;  // nothing glows: bloom adds exactly nothing
    bloom.intensity = 1.0f;
    scene().createObject("PostProcess").addComponent<engine::PostProcessVolume>(profile);
    for (const auto& c : kVignetteWithBloom) {
        SCOPED_TRACE(c.name);
        renderer->setFrameSize(c.width, c.height);
        vignette.active = false;
        bloom.active = false;
        const auto none = frame();  // also what a pixel left undrawn would keep
        vignette.active = true;
        vignette.intensity = c.intensity;
        vignette.smoothness = c.smoothness;
        vignette.rounded = c.rounded;
        vignette.center = c.center;
        bloom.active = true;
        const auto withBloom = frame();
        bloom.active = false;
        const auto plain = frame();
        float worst = 0.0f;
        int wx = 0, wy = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const glm::vec4 d = glm::abs(plain->pixel(x, y) - withBloom->pixel(x, y));
                const float m = std::max(d.r, std::max(d.g, d.b));
                if (m > worst) worst = m, wx = x, wy = y;
            }
        EXPECT_LE(worst, 1.0f / 255.0f + 1e-4f) << "at " << wx << "," << wy;
        EXPECT_LT(luma(mean(*plain, 0, 0, 4, 4)), luma(mean(*none, 0, 0, 4, 4)));
    }
}

// Each colour adjustment, alone, on a flat picture of one colour; and nothing while inactive.
struct ColorAdjustmentCase {
    const char* name;
    float exposure, contrast;
    glm::vec3 filter;
    float hue, saturation;
    glm::vec3 expected;
};
const ColorAdjustmentCase kColorAdjustments[] = {
    {"one stop up doubles (and clamps)", 1, 0, glm::vec3(1), 0, 0, {1.0f, 0.6f, 0.4f}},
    {"one stop down halves", -1, 0, glm::vec3(1), 0, 0, {0.3f, 0.15f, 0.1f}},
    {"full contrast doubles the distance from mid grey", 0, 100, glm::vec3(1), 0, 0, {0.7f, 0.1f, 0.0f}},
    {"the filter multiplies", 0, 0, {1.0f, 0.5f, 0.5f}, 0, 0, {0.6f, 0.15f, 0.1f}},
    {"no saturation leaves the luma as grey", 0, 0, glm::vec3(1), 0, -100, glm::vec3(0.3566f)},
    {"half a turn of hue gives the opposite hue", 0, 0, glm::vec3(1), 180, 0, {0.2f, 0.5f, 0.6f}},
};

TEST_F(RenderTest, ColorAdjustmentsChangeThePictureOnlyWhileActive) {
    auto& cam = camera({0, 0, -5}, {0, 0, 0});
    cam.backgroundColor = glm::vec4(0.6f, 0.3f, 0.2f, 1);
    auto profile = std::make_shared<engine::VolumeProfile>();
    auto& color = profile->add<engine::ColorAdjustments>();
    scene().createObject("PostProcess").addComponent<engine::PostProcessVolume>(profile);
    const auto centre = [](const engine::Texture& p) { return mean(p, 150, 80, 170, 100); };
    for (const ColorAdjustmentCase& c : kColorAdjustments) {
        SCOPED_TRACE(c.name);
        color.postExposure = c.exposure;
        color.contrast = c.contrast;
        color.colorFilter = c.filter;
        color.hueShift = c.hue;
        color.saturation = c.saturation;
        color.active = true;
        const glm::vec3 on = centre(*frame());
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(on[i], c.expected[i], 0.01f) << "channel " << i;
        color.active = false;
        const glm::vec3 off = centre(*frame());
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(off[i], cam.backgroundColor[i], 0.01f) << "channel " << i;
    }
}

TEST_F(RenderTest, BloomAddsAHaloAroundAnEmissiveBoxOnlyWhileActive) {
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

// A text faded out is drawn as nothing, and shows again, as it then reads, once faded back in.
TEST_F(RenderTest, ATextFadedOutAndBackInShowsWhatItThenReads) {
    camera({0, 0, -5}, {0, 0, 0});
    auto& text = bigLabel(scene());
    struct Step {
        const char* text;
        float alpha;
        float lit;  // share of the picture's brightness the text gives, roughly: 0 when hidden
    };
    const Step steps[] = {{"I", 1.0f, 1.0f}, {"I", 0.0f, 0.0f}, {"WWW", 0.0f, 0.0f},
                          {"WWW", 1.0f, 1.0f}, {"I", 0.5f, 0.5f}, {"WWW", 1.0f, 1.0f}};
    float shown[2] = {0.0f, 0.0f};  // "I", "WWW" at full alpha
    for (const Step& s : steps) {
        text.setText(s.text);
        text.setColor({1, 1, 1, s.alpha});
        const float l = luma(mean(*frame(), 0, 0, kWidth, kHeight));
        float& full = shown[s.text[0] == 'W' ? 1 : 0];
        if (s.alpha == 1.0f && full == 0.0f) full = l;
        if (s.lit == 0.0f) {
            EXPECT_LT(l, 1e-5f) << s.text << " at alpha " << s.alpha;
        } else {
            ASSERT_GT(full, 0.0f) << s.text;
            EXPECT_NEAR(l / full, s.lit, 0.05f) << s.text << " at alpha " << s.alpha;
        }
    }
    EXPECT_GT(shown[1], 2.0f * shown[0]);  // three wide letters outshine one narrow one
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

TEST_F(RenderTest, GuiOverlayAtHalfOpacityHalvesTheBrightness) {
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

TEST_F(RenderTest, ThePictureAndTheScreenFollowTheFrameSize) {
    camera({0, 0, -5}, {0, 0, 0}).backgroundColor = glm::vec4(0.2f, 0.4f, 0.6f, 1);
    EXPECT_EQ(engine::Screen::width(), kWidth);
    EXPECT_EQ(engine::Screen::height(), kHeight);
    renderer->setFrameSize(100, 60);
    const auto p = frame();
    EXPECT_EQ(p->width(), 100);
    EXPECT_EQ(p->height(), 60);
    EXPECT_EQ(engine::Screen::width(), 100);
    EXPECT_NEAR(mean(*p, 0, 0, 100, 60).b, 0.6f, 0.01f);
}

// The post-processing buffers are made when a frame first needs them and again for a new size: a
// vignette keeps to the corners of whatever picture is drawn, and the middle, a box's edges in it,
// stays as sharp as the same frame drawn without post-processing (a buffer of the old size would
// stretch or squeeze it).
TEST_F(RenderTest, PostProcessingFollowsTheFrameSizeWhenItIsTurnedOnAndOff) {
    camera({0, 0, -5}, {0, 0, 0}).backgroundColor = glm::vec4(0.6f, 0.6f, 0.6f, 1);
    box("Block", {0, 0, 0}, engine::Material::make({0.1f, 0.2f, 0.9f, 1}), glm::vec3(1.0f));
    auto profile = std::make_shared<engine::VolumeProfile>();
    auto& vignette = profile->add<engine::Vignette>();
    vignette.intensity = 0.5f;
    scene().createObject("PostProcess").addComponent<engine::PostProcessVolume>(profile);
    struct Step {
        const char* name;
        int width, height;
        bool on;
    };
    const Step steps[] = {
        {"off at first", kWidth, kHeight, false}, {"turned on", kWidth, kHeight, true},
        {"smaller while on", 100, 60, true},      {"larger while off", 200, 120, false},
        {"on at the larger size", 200, 120, true}, {"larger still, on", 400, 240, true},
        {"back to the first size, on", kWidth, kHeight, true},
    };
    for (const Step& s : steps) {
        renderer->setFrameSize(s.width, s.height);
        vignette.active = false;
        const auto plain = frame();
        vignette.active = s.on;
        const auto p = frame();
        ASSERT_EQ(p->width(), s.width) << s.name;
        ASSERT_EQ(p->height(), s.height) << s.name;
        const float corner = luma(mean(*p, 0, 0, 6, 6));
        const float farCorner = luma(mean(*p, s.width - 6, s.height - 6, s.width, s.height));
        if (s.on) {
            EXPECT_LT(corner, 0.45f) << s.name;
            EXPECT_LT(farCorner, 0.45f) << s.name;
        } else {
            EXPECT_NEAR(corner, 0.6f, 0.01f) << s.name;
            EXPECT_NEAR(farCorner, 0.6f, 0.01f) << s.name;
        }
        float worst = 0.0f;
        for (int y = s.height * 2 / 5; y < s.height * 3 / 5; ++y)
            for (int x = s.width * 2 / 5; x < s.width * 3 / 5; ++x) {
                const glm::vec4 d = glm::abs(p->pixel(x, y) - plain->pixel(x, y));
                worst = std::max({worst, d.r, d.g, d.b});
            }
        EXPECT_LT(worst, 0.1f) << s.name;
    }
}

// A picture is opaque whatever alpha the drawing left in the frame, with the colours as drawn, and
// its row 0 is the top of the frame: a GUI band over the top rows shows there.
class TopBand : public engine::Script {
public:
    void onGui() override {
        engine::Gui::setColor({1, 1, 1, 1});
        engine::Gui::drawTexture({0, 0, static_cast<float>(engine::Screen::width()), 10}, "test-white");
    }
};

TEST_F(RenderTest, PicturesAreOpaqueAndTopRowFirstWhateverAlphaTheFrameHolds) {
    engine::TextureLibrary::add("test-white", engine::Texture::white());
    struct Case {
        const char* name;
        float background;  // the clear's alpha
        float box;         // the box material's alpha (drawn without blending)
    };
    const Case cases[] = {{"clear and box transparent", 0.0f, 0.0f},
                          {"half", 0.5f, 0.5f},
                          {"opaque", 1.0f, 1.0f}};
    auto& cam = camera({0, 0, -5}, {0, 0, 0});
    auto material = engine::Material::make({0.2f, 0.9f, 0.1f, 1});
    material->unlit = true;
    box("Block", {0, 0, 0}, material, glm::vec3(1.0f));
    scene().createObject("Band").addComponent<TopBand>();
    for (const Case& c : cases) {
        cam.backgroundColor = glm::vec4(0.3f, 0.4f, 0.5f, c.background);
        material->color.a = c.box;
        const auto p = frame();
        int clear = 0;
        for (int y = 0; y < p->height(); ++y)
            for (int x = 0; x < p->width(); ++x) clear += p->pixel(x, y).a < 1.0f;
        EXPECT_EQ(clear, 0) << c.name;
        const glm::vec3 top = mean(*p, 0, 0, kWidth, 8), below = mean(*p, 0, 12, 20, 20);
        const glm::vec3 middle = mean(*p, kWidth / 2 - 2, kHeight / 2 - 2, kWidth / 2 + 2, kHeight / 2 + 2);
        EXPECT_GT(top.r, 0.98f) << c.name;
        EXPECT_NEAR(below.r, 0.3f, 0.01f) << c.name;
        EXPECT_NEAR(below.b, 0.5f, 0.01f) << c.name;
        EXPECT_NEAR(middle.g, 0.9f, 0.02f) << c.name;
        EXPECT_NEAR(middle.r, 0.2f, 0.02f) << c.name;
    }
}

TEST_F(RenderTest, FramesWithDrawingOffKeepTheLastPicture) {
    auto& cam = camera({0, 0, -5}, {0, 0, 0});
    cam.backgroundColor = glm::vec4(1, 0, 0, 1);
    frame();
    renderer->setDrawing(false);
    cam.backgroundColor = glm::vec4(0, 1, 0, 1);
    EXPECT_GT(mean(*frame(3), 0, 0, kWidth, kHeight).r, 0.99f);
    renderer->setDrawing(true);
    EXPECT_GT(mean(*frame(), 0, 0, kWidth, kHeight).g, 0.99f);
}

// A canvas widget at a place on the 1280x720 reference frame (bottom-left origin, y up).
engine::GameObject& widget(engine::Scene& scene, engine::GameObject& canvas, const std::string& name, glm::vec2 position,
                           glm::vec2 size) {
    auto& obj = scene.createObject(name, &canvas);
    obj.addComponent<engine::RectTransform>().place({0, 0}, {0, 0}, position, size);
    return obj;
}

TEST_F(RenderTest, ImagesShowOnlyTheirFilledShareAndButtonsTheirLook) {
    camera({0, 0, -5}, {0, 0, 0});
    auto& canvas = scene().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    // A health bar a quarter full across the top, and three buttons along the bottom.
    auto& bar = widget(scene(), canvas, "HealthBar", {0, 560}, {1280, 160}).addComponent<engine::Image>();
    bar.setColor({1, 0, 0, 1});
    bar.setFilled(true);
    bar.setFillAmount(0.25f);
    engine::Button* buttons[3];
    for (int i = 0; i < 3; ++i) {
        auto& obj = widget(scene(), canvas, "Button" + std::to_string(i), {80.0f + 400.0f * static_cast<float>(i), 80}, {320, 240});
        obj.addComponent<engine::Image>();
        buttons[i] = &obj.addComponent<engine::Button>();
    }
    buttons[2]->setInteractable(false);
    frame();
    const glm::vec2 pressAt = engine::RectTransform::screenRectOf(buttons[1]->gameObject()).center();
    engine.ensureSystem<engine::InputSystem>().pointerDown(0, pressAt);
    const auto p = frame();
    keep(*p, "widgets");

    EXPECT_GT(mean(*p, 0, 5, 75, 35).r, 0.99f);     // the filled quarter
    EXPECT_LT(luma(mean(*p, 85, 5, 320, 35)), 0.01f);  // the rest of the bar is not drawn
    auto look = [&](int i) {
        const engine::Rect r = engine::RectTransform::screenRectOf(buttons[i]->gameObject());
        return luma(mean(*p, static_cast<int>(r.x) + 5, static_cast<int>(r.y) + 5, static_cast<int>(r.x + r.width) - 5,
                         static_cast<int>(r.y + r.height) - 5));
    };
    EXPECT_EQ(buttons[1]->look(), engine::Button::Look::Pressed);
    EXPECT_EQ(buttons[2]->look(), engine::Button::Look::Disabled);
    EXPECT_GT(look(0), 0.99f);                 // normal
    EXPECT_NEAR(look(1), 0.78f, 0.02f);        // pressed: darker
    EXPECT_NEAR(look(2), 0.78f * 0.5f, 0.02f);  // unusable: darker and half see-through
}

TEST_F(RenderTest, ParticlesAndTrailsAreDrawn) {
    camera({0, 0, -10}, {0, 0, 0});
    engine.beginConstruction();
    auto& smoke = scene().createObject("DamageSmoke").addComponent<engine::ParticleSystem>();
    smoke.transform().setPosition({-3, 0, 0});
    smoke.shape = engine::ParticleSystem::Shape::Sphere;
    smoke.shapeRadius = 0.8f;
    smoke.startSpeed = {0.0f, 0.0f};
    smoke.startSize = {0.6f, 0.6f};
    smoke.startColor = {1.0f, 0.35f, 0.05f, 1.0f};
    smoke.rateOverTime = 0;
    smoke.bursts = {{0.0f, 50, 1, 0.01f}};
    auto& trail = scene().createObject("TailLightTrail").addComponent<engine::TrailRenderer>();
    trail.startWidth = trail.endWidth = 0.4f;
    trail.startColor = trail.endColor = {0.2f, 0.4f, 1.0f, 1.0f};
    trail.time = 2.0f;
    engine.endConstruction();

    for (int i = 0; i <= 20; ++i) {
        trail.transform().setPosition({1.0f + 0.15f * static_cast<float>(i), -2.0f + 0.2f * static_cast<float>(i), 0});
        engine.frame(1.0 / 60.0);
    }
    const auto p = renderer->capture();
    keep(*p, "particles_trail");
    EXPECT_EQ(renderer->stats().particles, 50u);
    EXPECT_GT(renderer->stats().trailSegments, 15u);
    const int half = kWidth / 2;
    EXPECT_GT(countDominant(*p, 0, 0, half), 150);  // orange smoke on the left
    EXPECT_GT(countDominant(*p, 2, half, kWidth), 100);  // the blue ribbon on the right
    EXPECT_EQ(countDominant(*p, 2, 0, half), 0);
}

// What a copied template with baked light does: appends its own maps to the scene's list and
// points its renderers past the maps that were there.
void appendBakedLight(const std::vector<std::shared_ptr<engine::Texture>>& maps,
                      const std::vector<std::pair<engine::MeshRenderer*, int>>& renderers) {
    std::vector<engine::LightmapData> list = engine::Lightmaps::lightmaps();
    const int offset = static_cast<int>(list.size());
    for (const auto& m : maps) list.push_back({m});
    for (const auto& [r, index] : renderers) {
        r->lightmapIndex = index + offset;
        r->lightmapScaleOffset = glm::vec4(1, 1, 0, 0);
    }
    engine::Lightmaps::setLightmaps(std::move(list));
}

TEST_F(RenderTest, ShiftedLightMapIndicesPickTheCopysOwnMaps) {
    camera({0, 0, -6}, {0, 0, 0});
    sun({0, 0, 1});
    std::vector<engine::LightmapData> initial;
    for (int i = 0; i < 4; ++i) initial.push_back({engine::Texture::solid({0.2f, 0.2f, 0.2f, 1})});
    engine::Lightmaps::setLightmaps(initial);

    // Three copies of a template whose two renderers use its two maps: red, then green.
    const auto red = engine::Texture::solid({1, 0, 0, 1}), green = engine::Texture::solid({0, 1, 0, 1});
    const auto white = engine::Material::make({1, 1, 1, 1});
    std::vector<engine::MeshRenderer*> first, third;
    for (int copy = 0; copy < 3; ++copy) {
        auto& a = box("A", {-1.2f, 0, static_cast<float>(copy) * 20.0f}, white);
        auto& b = box("B", {1.2f, 0, static_cast<float>(copy) * 20.0f}, white);
        appendBakedLight({red, green}, {{&a, 0}, {&b, 1}});
        (copy == 0 ? first : third) = {&a, &b};
    }
    EXPECT_EQ(engine::Lightmaps::count(), 10u);
    EXPECT_EQ(first[0]->lightmapIndex, 4);
    EXPECT_EQ(first[1]->lightmapIndex, 5);
    EXPECT_EQ(third[0]->lightmapIndex, 8);
    EXPECT_EQ(third[1]->lightmapIndex, 9);
    EXPECT_EQ(engine::Lightmaps::lightmaps()[9].lightmapColor, green);

    // The nearest copy is lit by its own maps, not by the sun.
    auto p = frame();
    keep(*p, "lightmaps");
    const auto leftPx = engine::Camera::main()->worldToScreenPoint({-1.2f, 0, -0.5f});
    const auto rightPx = engine::Camera::main()->worldToScreenPoint({1.2f, 0, -0.5f});
    auto at = [&](const glm::vec3& s) {
        const int x = static_cast<int>(s.x), y = kHeight - static_cast<int>(s.y);
        return mean(*p, x - 2, y - 2, x + 2, y + 2);
    };
    EXPECT_GT(at(leftPx).r, 0.9f);
    EXPECT_LT(at(leftPx).g, 0.1f);
    EXPECT_GT(at(rightPx).g, 0.9f);
    EXPECT_LT(at(rightPx).r, 0.1f);

    // An index past the list draws with the scene's lights instead.
    first[0]->lightmapIndex = 42;
    p = frame();
    EXPECT_GT(at(leftPx).g, 0.9f);
}

TEST_F(RenderTest, PointLightsLightWhatIsInRange) {
    camera({0, 9, -5}, {0, 0, 0});
    engine::RenderSettings::current().ambientLight = glm::vec4(0, 0, 0, 1);
    auto& ground = scene().createObject("Ground");
    ground.addComponent<engine::MeshRenderer>(engine::Mesh::plane(40, 40), engine::Material::make({1, 1, 1, 1}));
    // Ten lights in a row, each with its own patch of ground: all of them must show.
    for (int i = 0; i < 10; ++i) {
        auto& obj = scene().createObject("Lamp");
        obj.transform().setPosition({static_cast<float>(i - 5) * 1.5f + 0.75f, 0.5f, 0});
        auto& l = obj.addComponent<engine::Light>(engine::Light::Type::Point);
        l.color = i % 2 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1);
        l.intensity = 3.0f;
        l.range = 1.2f;
    }
    const auto p = frame();
    keep(*p, "point_lights");
    EXPECT_EQ(renderer->stats().pointLights, 10u);
    for (int i = 0; i < 10; ++i) {
        const auto s = engine::Camera::main()->worldToScreenPoint({static_cast<float>(i - 5) * 1.5f + 0.75f, 0, 0});
        const int x = static_cast<int>(s.x), y = kHeight - static_cast<int>(s.y);
        const glm::vec3 c = mean(*p, x - 1, y - 1, x + 1, y + 1);
        SCOPED_TRACE(i);
        EXPECT_GT(i % 2 ? c.r : c.g, 0.3f);
        EXPECT_LT(i % 2 ? c.g : c.r, 0.05f);
    }
    EXPECT_LT(luma(mean(*p, 0, 0, 10, 10)), 0.01f);  // out of every light's reach
}

TEST_F(RenderTest, FogTurnsFarSurfacesToTheFogColour) {
    camera({0, 0, -5}, {0, 0, 0});
    sun({0, 0, 1});
    auto& rs = engine::RenderSettings::current();
    rs.ambientLight = glm::vec4(0.2f, 0.2f, 0.2f, 1);
    rs.fog = true;
    rs.fogColor = glm::vec4(0, 0, 1, 1);
    rs.fogStartDistance = 10;
    rs.fogEndDistance = 100;
    box("Near", {-1.5f, 0, 0}, engine::Material::make({1, 1, 1, 1}));
    box("Far", {30, 0, 200}, engine::Material::make({1, 1, 1, 1}), glm::vec3(40.0f));
    const auto p = frame();
    keep(*p, "fog");
    auto at = [&](const glm::vec3& world) {
        const auto s = engine::Camera::main()->worldToScreenPoint(world);
        const int x = static_cast<int>(s.x), y = kHeight - static_cast<int>(s.y);
        return mean(*p, x - 2, y - 2, x + 2, y + 2);
    };
    const glm::vec3 nearC = at({-1.5f, 0, -0.5f});
    const glm::vec3 farC = at({30, 0, 180});
    EXPECT_GT(nearC.r, 0.9f);
    EXPECT_LT(farC.r, 0.02f);
    EXPECT_GT(farC.b, 0.98f);
}

TEST_F(RenderTest, SkyRunsFromTheHorizonUpToTheZenith) {
    auto& cam = camera({0, 1, 0}, {0, 1.2f, 10});
    cam.clearFlags = engine::Camera::ClearFlags::Sky;
    cam.skyTopColor = glm::vec4(0, 0, 1, 1);
    cam.skyHorizonColor = glm::vec4(1, 1, 1, 1);
    cam.skyGroundColor = glm::vec4(0, 0.5f, 0, 1);
    const auto p = frame();
    keep(*p, "sky");
    const glm::vec3 top = mean(*p, 0, 0, kWidth, 4), bottom = mean(*p, 0, kHeight - 4, kWidth, kHeight);
    const glm::vec3 horizonBand = mean(*p, 0, kHeight / 2, kWidth, kHeight / 2 + 3);  // just above it
    EXPECT_LT(top.r, horizonBand.r);   // bluer toward the top
    EXPECT_GT(horizonBand.r, 0.8f);
    EXPECT_GT(bottom.g, 2.0f * bottom.r);  // the ground colour below
}

// A light is shaded only on the meshes it can reach: in range and, for a spot, in its cone.
// A light left out where it reaches would leave a dark patch; one kept where it cannot costs
// every pixel of the mesh.
struct LightReachCase {
    const char* name;
    engine::Light::Type type;
    glm::vec3 position;
    glm::vec3 forward;
    float spotAngle;
    glm::vec3 boxSize;
    size_t lightPairs;
};

class LightReachTest : public testsupport::RenderFixture, public ::testing::WithParamInterface<LightReachCase> {};

TEST_P(LightReachTest, CountsTheLightOnlyWhereItCanShine) {
    const LightReachCase& c = GetParam();
    camera({0, 3, -8}, {0, 0, 0});
    engine::RenderSettings::current().ambientLight = glm::vec4(0, 0, 0, 1);
    box("Target", {0, 0, 0}, engine::Material::make({1, 1, 1, 1}), c.boxSize);
    auto& obj = scene().createObject("Lamp");
    obj.transform().setPosition(c.position);
    obj.transform().setRotation(glm::quatLookAtLH(glm::normalize(c.forward), glm::vec3(0, 1, 0)));
    auto& l = obj.addComponent<engine::Light>(c.type);
    l.range = 6.0f;
    l.intensity = 4.0f;
    l.spotAngle = c.spotAngle;
    const auto p = frame();
    EXPECT_EQ(renderer->stats().lightPairs, c.lightPairs);
    float brightest = 0.0f;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) brightest = std::max(brightest, luma(glm::vec3(p->pixel(x, y))));
    EXPECT_EQ(brightest > 0.05f, c.lightPairs > 0);  // a light counted does light the box's front
}

INSTANTIATE_TEST_SUITE_P(
    Lights, LightReachTest,
    ::testing::Values(
        LightReachCase{"SpotFacingTheBox", engine::Light::Type::Spot, {0, 0.5f, -4}, {0, 0, 1}, 40, glm::vec3(1), 1},
        LightReachCase{"SpotFacingAway", engine::Light::Type::Spot, {0, 0.5f, -4}, {0, 0, -1}, 40, glm::vec3(1), 0},
        LightReachCase{"SpotBesideTheBox", engine::Light::Type::Spot, {5, 0.5f, -4}, {0, 0, 1}, 20, glm::vec3(1), 0},
        // The cone's edge clips a wide box's corner although the axis misses it.
        LightReachCase{"SpotConeEdgeOnAWideBox", engine::Light::Type::Spot, {5, 0.5f, -4}, {0, 0, 1}, 40, {8, 1, 1}, 1},
        LightReachCase{"PointInRange", engine::Light::Type::Point, {0, 0.5f, -2}, {0, 0, 1}, 30, glm::vec3(1), 1},
        LightReachCase{"PointOutOfRange", engine::Light::Type::Point, {0, 0.5f, -7.5f}, {0, 0, 1}, 30, glm::vec3(1), 0}),
    [](const ::testing::TestParamInfo<LightReachCase>& i) { return std::string(i.param.name); });

void redLamp(engine::Scene& scene, const glm::vec3& position, float intensity, float range) {
    auto& obj = scene.createObject("Lamp");
    obj.transform().setPosition(position);
    auto& l = obj.addComponent<engine::Light>(engine::Light::Type::Point);
    l.color = glm::vec4(1, 0, 0, 1);
    l.intensity = intensity;
    l.range = range;
}

// A long ground is drawn in slices, each with the lights that reach it: lights on the joins
// light both sides, and no crack opens along a join.
TEST_F(RenderTest, LongGroundIsLitAcrossTheJoinsOfItsSlices) {
    camera({0, 20, -22}, {0, 0, 2});
    engine::RenderSettings::current().ambientLight = glm::vec4(0.2f, 0.2f, 0.2f, 1);
    auto& ground = scene().createObject("Ground");
    ground.addComponent<engine::MeshRenderer>(engine::Mesh::plane(8, 48), engine::Material::make({1, 1, 1, 1}));
    const float joins[] = {-12.0f, 0.0f, 12.0f};  // 48 m in slices of 12 m
    for (float z : joins) redLamp(scene(), {0, 0.5f, z}, 3.0f, 2.5f);
    const auto p = frame();
    keep(*p, "sliced_ground");
    EXPECT_GT(renderer->stats().sceneDrawCalls, 1u);
    auto at = [&](const glm::vec3& world) {
        const auto s = engine::Camera::main()->worldToScreenPoint(world);
        return glm::vec3(p->pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)));
    };
    for (float z : joins) {
        SCOPED_TRACE(z);
        for (float side : {-0.6f, 0.6f}) EXPECT_GT(at({0.3f, 0, z + side}).r, at({0.3f, 0, z + side}).g + 0.2f);
        for (float x = -3.5f; x <= 3.5f; x += 0.25f) EXPECT_GT(luma(at({x, 0, z})), 0.1f);  // ground, not the black behind
    }
}

// A big mesh of many pieces (a stretch of town in one mesh), turned and moved: the lights that
// reach it are found in the world, so every lamp still lights the piece under it, and the pieces
// out of every lamp's reach stay unlit.
TEST_F(RenderTest, BigMeshIsLitWhereverItsLampsReach) {
    camera({-30, 24, 1}, {0, 0, 1});
    engine::RenderSettings::current().ambientLight = glm::vec4(0.2f, 0.2f, 0.2f, 1);
    engine::MeshBuilder b;
    constexpr int kBlocks = 30;
    for (int i = 0; i < kBlocks; ++i) b.box("a", {static_cast<float>(i - kBlocks / 2) * 2.0f, 0, 0}, {1.2f, 0.4f, 1.2f});
    auto& town = scene().createObject("Town");
    town.transform().setPosition({0, 0, 1.0f});
    town.transform().setRotation(engine::euler(0, 90, 0));  // the row runs along the world's Z
    town.addComponent<engine::MeshRenderer>(b.build(), engine::Material::make({1, 1, 1, 1}));
    auto blockAt = [&](int i) { return town.transform().localToWorldMatrix() * glm::vec4((i - kBlocks / 2) * 2.0f, 0.2f, 0, 1); };
    const int lit[] = {3, 9, 14, 20, 26};
    for (int i : lit) redLamp(scene(), glm::vec3(blockAt(i)) + glm::vec3(0, 0.4f, 0), 4.0f, 1.5f);
    const auto p = frame();
    keep(*p, "big_mesh_lamps");
    auto at = [&](int i) {
        const auto s = engine::Camera::main()->worldToScreenPoint(glm::vec3(blockAt(i)));
        const int x = static_cast<int>(s.x), y = kHeight - static_cast<int>(s.y);
        return mean(*p, x - 1, y - 1, x + 1, y + 1);
    };
    for (int i = 1; i < kBlocks - 1; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 c = at(i);
        if (std::find(std::begin(lit), std::end(lit), i) != std::end(lit))
            EXPECT_GT(c.r, c.g + 0.2f);
        else
            EXPECT_LT(c.r, c.g + 0.02f);
        EXPECT_GT(c.g, 0.1f);  // the block, not the black behind
    }
}

// Plain materials skip the texture read: a texture still tints what it covers, lit or unlit,
// and a material without one shows its own colour.
struct SurfaceCase {
    const char* name;
    bool unlit;
    glm::vec4 color;
    glm::vec4 texture;  // alpha 0: no texture
    int dominant;       // the channel that shows
};

class SurfaceTest : public testsupport::RenderFixture, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceTest, ShowsTheColourTimesTheTexture) {
    const SurfaceCase& c = GetParam();
    camera({0, 1, -6}, {0, 1, 0});
    sun({0.3f, -0.5f, 1.0f});
    engine::RenderSettings::current().ambientLight = glm::vec4(0.3f, 0.3f, 0.3f, 1);
    auto m = engine::Material::make(c.color, c.texture.a > 0.0f ? engine::Texture::solid(c.texture) : nullptr);
    m->unlit = c.unlit;
    box("Box", {0, 1, 0}, m);
    const auto p = frame();
    EXPECT_GT(countDominant(*p, c.dominant, 0, kWidth), 500);
}

INSTANTIATE_TEST_SUITE_P(
    Materials, SurfaceTest,
    ::testing::Values(SurfaceCase{"PlainLit", false, {0, 1, 0, 1}, glm::vec4(0), 1},
                      SurfaceCase{"PlainUnlit", true, {0, 0, 1, 1}, glm::vec4(0), 2},
                      SurfaceCase{"TexturedLit", false, {1, 1, 1, 1}, {1, 0, 0, 1}, 0},
                      SurfaceCase{"TexturedUnlit", true, {1, 1, 1, 1}, {0, 0, 1, 1}, 2},
                      // The texture multiplies the colour: yellow under green leaves green.
                      SurfaceCase{"TextureTimesColour", false, {0, 1, 0, 1}, {1, 1, 0, 1}, 1},
                      SurfaceCase{"TextureTimesColourUnlit", true, {1, 0, 1, 1}, {1, 1, 0, 1}, 0}),
    [](const ::testing::TestParamInfo<SurfaceCase>& i) { return std::string(i.param.name); });

}  // namespace engine_render_test
