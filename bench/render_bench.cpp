// A busy driving moment drawn off-screen at 1280x720: 200 boxes (road, buildings, cars) in a
// handful of meshes and materials, 8 head and tail lights, smoke, a tail-light trail, fog, the
// sky, bloom, vignette and colour adjustments, a UI label and bar, and the fade overlay.
// Then the game's own scenes, built as a run builds them (night, two-way, on the autopilot, full
// traffic with its lights) and the title, drawn at 1280x720 with bloom and vignette switched on
// as a player does in the options.
// Then single full-screen passes, the mesh shader's pixels and the sky's alone, to price a pixel's work.
// Run it twice to compare llvmpipe's thread counts: as is, and with LP_NUM_THREADS=2.
// RENDER_BENCH_PNG=FILE keeps the last picture of the busy frame, RENDER_BENCH_DIR=DIR one
// picture of each scene, to see what was measured.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "bench/HeadlessRun.h"
#include "content/scenes/PostProcessProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/GlShader.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Vignette.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace {

class Fade : public engine::Script {
public:
    void onGui() override {
        engine::Gui::setColor({1, 1, 1, 0.2f});
        engine::Gui::setDepth(-1000);
        engine::Gui::drawTexture({0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
                                 "bench-black");
    }
};

// Drives forward so transforms, the trail and the lights change every frame.
class Drive : public engine::Script {
public:
    void onFrame() override { transform().translate({0, 0, 0.3f}); }
};

void buildScene(engine::Engine& e) {
    engine::Scene& s = e.scenes().active();
    e.beginConstruction();
    auto& rs = engine::RenderSettings::current();
    rs.ambientLight = {0.16f, 0.16f, 0.25f, 1};
    rs.fog = true;
    rs.fogColor = {0.1f, 0.12f, 0.2f, 1};
    rs.fogStartDistance = 40;
    rs.fogEndDistance = 250;

    auto& sun = s.createObject("Moon");
    sun.transform().setRotation(engine::euler(50, 30, 0));
    auto& moon = sun.addComponent<engine::Light>();
    moon.color = {0.24f, 0.58f, 0.73f, 1};

    const auto road = engine::Mesh::box({12, 0.2f, 20});
    const auto building = engine::Mesh::box({8, 20, 8});
    const auto car = engine::Mesh::box({2, 1.4f, 4.2f});
    const auto roadMat = engine::Material::make({0.25f, 0.25f, 0.27f, 1});
    const auto buildingMat = engine::Material::make({0.6f, 0.55f, 0.5f, 1});
    const auto carMats = {engine::Material::make({0.8f, 0.1f, 0.1f, 1}), engine::Material::make({0.1f, 0.3f, 0.8f, 1}),
                          engine::Material::make({0.9f, 0.9f, 0.9f, 1})};
    int n = 0;
    for (int i = 0; i < 40; ++i, ++n) {
        auto& o = s.createObject("Road");
        o.transform().setPosition({0, -0.1f, static_cast<float>(i) * 20.0f});
        o.addComponent<engine::MeshRenderer>(road, roadMat);
    }
    for (int i = 0; i < 100; ++i, ++n) {
        auto& o = s.createObject("Building");
        o.transform().setPosition({(i % 2 ? 14.0f : -14.0f), 10, static_cast<float>(i / 2) * 16.0f});
        o.transform().setLocalScale({1, 0.5f + static_cast<float>(i % 5) * 0.3f, 1});
        o.addComponent<engine::MeshRenderer>(building, buildingMat);
    }
    int k = 0;
    for (; n < 200; ++n, ++k) {
        auto& o = s.createObject("TrafficCar");
        o.transform().setPosition({static_cast<float>(k % 4) * 3.0f - 4.5f, 0.7f, 20.0f + static_cast<float>(k) * 12.0f});
        o.addComponent<engine::MeshRenderer>(car, *(carMats.begin() + k % 3));
    }

    auto& player = s.createObject("Player");
    player.addComponent<Drive>();
    player.addComponent<engine::MeshRenderer>(car, *carMats.begin());
    for (int i = 0; i < 8; ++i) {
        auto& l = s.createObject(i < 4 ? "HeadLight" : "TailLight", i < 2 || (i >= 4 && i < 6) ? &player : nullptr);
        const float side = i % 2 ? 0.7f : -0.7f;
        l.transform().setLocalPosition({side, 0.6f, i < 4 ? 2.2f : -2.2f});
        if (i == 2 || i == 3 || i == 6 || i == 7) l.transform().setPosition({side + 3.0f, 0.6f, 32.0f + (i < 4 ? 2.2f : -2.2f)});
        auto& light = l.addComponent<engine::Light>(i < 4 ? engine::Light::Type::Spot : engine::Light::Type::Point);
        light.color = i < 4 ? glm::vec4(1, 0.95f, 0.8f, 1) : glm::vec4(1, 0.1f, 0.05f, 1);
        light.intensity = i < 4 ? 4.0f : 2.0f;
        light.range = i < 4 ? 30.0f : 4.0f;
        light.spotAngle = 50;
    }
    auto& smoke = s.createObject("DamageSmoke", &player).addComponent<engine::ParticleSystem>();
    smoke.rateOverTime = 200;
    smoke.startLifetime = {1.0f, 1.5f};
    smoke.startSpeed = {1.0f, 2.0f};
    smoke.startSize = {0.5f, 1.2f};
    smoke.startColor = {0.4f, 0.4f, 0.4f, 0.6f};
    smoke.maxParticles = 400;
    auto& trail = s.createObject("TailLightTrail", &player).addComponent<engine::TrailRenderer>();
    trail.transform().setLocalPosition({0, 0.6f, -2.2f});
    trail.material = engine::Material::emissive({1, 0.1f, 0.1f, 1}, {3, 0.2f, 0.2f});
    trail.time = 1.0f;
    trail.startWidth = 0.3f;

    auto& camObj = s.createObject("Main Camera", &player);
    camObj.transform().setLocalPosition({0, 3, -8});
    camObj.transform().setLocalRotation(engine::euler(12, 0, 0));
    auto& cam = camObj.addComponent<engine::Camera>();
    cam.farClipPlane = 400;
    cam.skyTopColor = {0.02f, 0.03f, 0.1f, 1};
    cam.skyHorizonColor = rs.fogColor;

    auto profile = std::make_shared<engine::VolumeProfile>();
    profile->add<engine::Bloom>().intensity = 1.0f;
    profile->add<engine::Vignette>().intensity = 0.4f;
    profile->add<engine::ColorAdjustments>().saturation = 10;
    s.createObject("PostProcess").addComponent<engine::PostProcessVolume>(profile);

    auto& canvas = s.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& speed = s.createObject("SpeedText", &canvas);
    speed.addComponent<engine::RectTransform>().place({1, 1}, {-200, -60}, {360, 100});
    auto& text = speed.addComponent<engine::Text>();
    text.setText("88.5");
    text.setFontSize(64);
    text.setColor({1, 1, 1, 1});
    auto& bar = s.createObject("HealthBar", &canvas);
    bar.addComponent<engine::RectTransform>().place({0, 1}, {220, -50}, {400, 30});
    auto& img = bar.addComponent<engine::Image>();
    img.setColor({0.2f, 1, 0.2f, 1});
    img.setFilled(true);
    img.setFillAmount(0.7f);
    engine::TextureLibrary::add("bench-black", engine::Texture::black());
    s.createObject("Fader").addComponent<Fade>();
    e.endConstruction();
}

// Each pass's mean milliseconds over a few frames, timed with a glFinish after each pass (which
// stalls the driver, so they add up to a little more than the frame).
template <class Step>
void passCounters(benchmark::State& state, engine::RenderSystem& r, Step step) {
    engine::RenderStats::PassTimes sum;
    constexpr int kFrames = 20;
    r.setTimingPasses(true);
    for (int i = 0; i < kFrames; ++i) {
        step();
        const auto& ms = r.stats().ms;
        sum.opaque += ms.opaque;
        sum.sky += ms.sky;
        sum.transparent += ms.transparent;
        sum.sprites += ms.sprites;
        sum.bloom += ms.bloom;
        sum.composite += ms.composite;
        sum.ui += ms.ui;
        sum.gui += ms.gui;
    }
    r.setTimingPasses(false);
    const std::pair<const char*, double> passes[] = {{"ms_opaque", sum.opaque}, {"ms_sky", sum.sky},
                                                     {"ms_transp", sum.transparent}, {"ms_sprites", sum.sprites},
                                                     {"ms_bloom", sum.bloom}, {"ms_composite", sum.composite},
                                                     {"ms_ui", sum.ui}, {"ms_gui", sum.gui}};
    for (const auto& [name, total] : passes) state.counters[name] = total / kFrames;
}

// An off-screen 1280x720 renderer, or none (the benchmark skipped) when no GL context can be made.
std::unique_ptr<engine::RenderSystem> offscreenRenderer(benchmark::State& state, engine::Engine& e) {
    engine::RenderSystem::Options o;
    o.window.offscreen = true;
    o.width = 1280;
    o.height = 720;
    // RENDER_BENCH_SIZE=640x360 draws a quarter of the pixels: what is left of a pass's time
    // is what it pays per draw and per triangle.
    if (const char* size = std::getenv("RENDER_BENCH_SIZE")) std::sscanf(size, "%dx%d", &o.width, &o.height);
    try {
        return std::make_unique<engine::RenderSystem>(e, o);
    } catch (const std::exception& ex) {
        state.SkipWithError(ex.what());
        return nullptr;
    }
}

// The timed frames, then the passes' times and what the last frame drew.
template <class Step>
void timeFrames(benchmark::State& state, engine::RenderSystem& r, Step step) {
    for (auto _ : state) {
        step();
        r.finish();
    }
    passCounters(state, r, step);
    const auto& st = r.stats();
    state.counters["drawCalls"] = static_cast<double>(st.drawCalls);
    state.counters["sceneDrawCalls"] = static_cast<double>(st.sceneDrawCalls);
    state.counters["meshInstances"] = static_cast<double>(st.meshInstances);
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["particles"] = static_cast<double>(st.particles);
    state.counters["pointLights"] = static_cast<double>(st.pointLights);
    state.counters["lightPairs"] = static_cast<double>(st.lightPairs);
    state.counters["postPasses"] = static_cast<double>(st.postPasses);
}

void BM_BusyFrame(benchmark::State& state) {
    engine::Engine e;
    const std::unique_ptr<engine::RenderSystem> r = offscreenRenderer(state, e);
    if (!r) return;
    buildScene(e);
    const bool post = state.range(0) != 0;
    if (!post) engine::PostProcessVolume::first()->weight = 0.0f;
    for (int i = 0; i < 30; ++i) e.frame(1.0 / 60.0);  // warm up: uploads, particles in flight
    r->finish();
    timeFrames(state, *r, [&] { e.frame(1.0 / 60.0); });
    if (const char* shot = std::getenv("RENDER_BENCH_PNG"); shot && post) r->capture()->writePng(shot);
}
// Argument: post-processing on (1) or off (0).
BENCHMARK(BM_BusyFrame)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A real scene, `seconds` into its run with no drawing, then drawn frame after frame.
void sceneFrame(benchmark::State& state, const char* scene, bench::HeadlessRun::Choices choices, double seconds) {
    bench::HeadlessRun run(std::string("overtake-render-bench-") + scene, scene, choices, true);
    const std::unique_ptr<engine::RenderSystem> r = offscreenRenderer(state, run.engine);
    if (!r) return;
    const auto profile = content::PostProcessProfile::shared();
    profile->get<engine::Bloom>()->active = true;
    profile->get<engine::Vignette>()->active = true;
    r->setDrawing(false);
    run.seconds(seconds);
    r->setDrawing(true);
    run.seconds(0.5);  // warm up: uploads, shader variants
    r->finish();
    timeFrames(state, *r, [&] { run.engine.frame(bench::HeadlessRun::kFrame); });
    if (const char* dir = std::getenv("RENDER_BENCH_DIR")) r->capture()->writePng(std::string(dir) + "/" + scene + ".png");
    content::PostProcessProfile::resetToAuthored();
}

constexpr bench::HeadlessRun::Choices kNightTwoWay{0, 1, 1};
constexpr bench::HeadlessRun::Choices kDayTwoWay{0, 1, 0};

void BM_SceneFrame(benchmark::State& state, const char* scene, bench::HeadlessRun::Choices choices, double seconds) {
    sceneFrame(state, scene, choices, seconds);
}
BENCHMARK_CAPTURE(BM_SceneFrame, ForestNight, "ForestScene", kNightTwoWay, 12.0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneFrame, CityNight, "CityNightScene", kNightTwoWay, 12.0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneFrame, ForestDay, "ForestScene", kDayTwoWay, 12.0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SceneFrame, Title, "MainMenuScene", bench::HeadlessRun::Choices{}, 3.0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60)->Repetitions(3)->ReportAggregatesOnly(true);

// Draws one full-screen triangle with what is bound, frame after frame.
void timeFullscreenDraws(benchmark::State& state, engine::RenderSystem& r) {
    unsigned vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);  // warm up: the driver's shader variant
    r.finish();
    for (auto _ : state) {
        glDrawArrays(GL_TRIANGLES, 0, 3);
        r.finish();
    }
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
}

// One full-screen pass at 1280x720 on its own, to see what a pixel of each kind of work costs
// the rasteriser: what it writes into, what it reads and how.
struct PassCase {
    const char* name;
    engine::RenderTarget::Format target;
    engine::RenderTarget::Format source;
    const char* body;  // main()'s body; uSource has the picture's size, uSmall a quarter of it
};
constexpr auto kRgba8 = engine::RenderTarget::Format::Rgba8;
constexpr auto kRgba16F = engine::RenderTarget::Format::Rgba16F;
const PassCase kPassCases[] = {
    {"constant into RGBA8", kRgba8, kRgba8, "fragColor = vec4(0.2, 0.3, 0.4, 1.0);"},
    {"constant into RGBA16F", kRgba16F, kRgba8, "fragColor = vec4(0.2, 0.3, 0.4, 1.0);"},
    {"constant into R11G11B10F", engine::RenderTarget::Format::R11G11B10F, kRgba8, "fragColor = vec4(0.2, 0.3, 0.4, 1.0);"},
    {"gl_FragCoord", kRgba8, kRgba8, "fragColor = vec4(gl_FragCoord.xy * 0.001, 0.0, 1.0);"},
    {"pow", kRgba8, kRgba8,
     "vec2 d = abs(vUv - 0.5) * 0.9; fragColor = vec4(pow(clamp(1.0 - dot(d, d), 0.0, 1.0), vUv.x * 2.25));"},
    {"texelFetch RGBA8", kRgba8, kRgba8, "fragColor = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0);"},
    {"texelFetch RGBA16F", kRgba8, kRgba16F, "fragColor = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0);"},
    {"bilinear RGBA8", kRgba8, kRgba8, "fragColor = texture(uSource, vUv);"},
    {"bilinear RGBA16F", kRgba8, kRgba16F, "fragColor = texture(uSource, vUv);"},
    {"bilinear quarter RGBA16F", kRgba8, kRgba16F, "fragColor = texture(uSmall, vUv);"},
    {"texelFetch RGBA16F + bilinear quarter", kRgba8, kRgba16F,
     "fragColor = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0) + texture(uSmall, vUv);"},  // the composite's reads
};

void BM_FullscreenPass(benchmark::State& state) {
    engine::Engine e;
    const std::unique_ptr<engine::RenderSystem> r = offscreenRenderer(state, e);
    if (!r) return;
    const PassCase& c = kPassCases[state.range(0)];
    state.SetLabel(c.name);
    const std::string fragment =
        std::string("in vec2 vUv;\nout vec4 fragColor;\nuniform sampler2D uSource;\nuniform sampler2D uSmall;\nvoid main() { ") +
        c.body + " }\n";
    engine::GlShader shader("pass", engine::shaders::kFullscreenVertex, fragment);
    engine::RenderTarget target(1280, 720, c.target, false);
    engine::RenderTarget source(1280, 720, c.source, false);
    engine::RenderTarget small(320, 180, kRgba16F, false);
    for (const engine::RenderTarget* t : {&source, &small}) {
        t->bind();
        glClearColor(0.5f, 0.25f, 0.75f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    shader.use();
    shader.set("uSource", 0);
    shader.set("uSmall", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, small.colorTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.colorTexture());
    target.bind();
    timeFullscreenDraws(state, *r);
}
BENCHMARK(BM_FullscreenPass)
    ->DenseRange(0, static_cast<int>(std::size(kPassCases)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The mesh shader's pixels on their own: a full-screen triangle facing the camera, every pixel
// within reach of the lights.
constexpr const char* kFacingVertex = R"(#version 330 core
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vLmUv;
out vec4 vColor;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vWorld = vec3(p * 10.0, 5.0);
    vNormal = vec3(0.0, 0.0, -1.0);
    vUv = p * 0.5 + 0.5;
    vLmUv = vUv;
    vColor = vec4(1.0);
    gl_Position = vec4(p, 0.5, 1.0);
}
)";

void BM_MeshPixels(benchmark::State& state) {
    engine::Engine e;
    const std::unique_ptr<engine::RenderSystem> r = offscreenRenderer(state, e);
    if (!r) return;
    const int lights = static_cast<int>(state.range(0));
    const bool textured = state.range(1) != 0, rgba8 = state.range(2) != 0, depth = state.range(3) != 0;
    std::string defines = "#define FOG_LINEAR\n";
    if (lights > 0) defines += "#define LIGHTS " + std::to_string(lights) + "\n";
    if (textured) defines += "#define TEXTURED\n";
    engine::GlShader shader("mesh", kFacingVertex, engine::shaders::kMeshFragment, defines);
    engine::RenderTarget target(1280, 720, rgba8 ? kRgba8 : kRgba16F, depth);
    engine::RenderTarget albedo(256, 256, kRgba8, false);
    glDisable(GL_BLEND);
    if (depth) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    shader.use();
    glm::vec4 pos[16], color[16], spot[16];
    for (int i = 0; i < 16; ++i) {
        pos[i] = glm::vec4(static_cast<float>(i) * 3.0f - 24.0f, 1.0f, 4.0f, 8.0f);
        color[i] = glm::vec4(1.0f, 0.9f, 0.8f, 1.0f / 9.0f);
        spot[i] = glm::vec4(0, 0, 1, i % 2 ? -2.0f : 0.9f);  // spots and points
    }
    shader.setArray("uLightPos", pos, 16);
    shader.setArray("uLightColor", color, 16);
    shader.setArray("uLightSpot", spot, 16);
    shader.set("uColor", glm::vec4(0.5f));
    shader.set("uFog", glm::vec4(0, 0, 40, 250));
    shader.set("uSunDir", glm::vec3(0, -1, 0.3f));
    shader.set("uSunColor", glm::vec3(0.3f));
    shader.set("uAlbedo", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, albedo.colorTexture());
    target.bind();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    timeFullscreenDraws(state, *r);
}
// Arguments: the light slots, a texture read (1) or none, into RGBA8 (1) or RGBA16F, with a
// depth test (1) or none.
BENCHMARK(BM_MeshPixels)
    ->ArgsProduct({{0, 1, 4, 8, 16}, {0}, {0}, {1}})
    ->Args({0, 1, 0, 1})
    ->Args({0, 0, 1, 1})
    ->Args({0, 0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The sky's pixels on their own: the whole picture, as seen looking a little up, into the HDR
// scene's format with its depth test passing everywhere.
void BM_SkyPixels(benchmark::State& state) {
    engine::Engine e;
    const std::unique_ptr<engine::RenderSystem> r = offscreenRenderer(state, e);
    if (!r) return;
    engine::GlShader shader("sky", engine::shaders::kSkyVertex, engine::shaders::kSkyFragment);
    engine::RenderTarget target(1280, 720, kRgba16F, true);
    const glm::vec3 eye(0, 1.5f, 0);
    const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 1000.0f) *
                               glm::lookAt(eye, eye + glm::vec3(0, 0.1f, 1), glm::vec3(0, 1, 0));
    shader.use();
    shader.set("uInvViewProj", glm::inverse(viewProj));
    shader.set("uCameraPos", eye);
    shader.set("uTop", glm::vec3(0.22f, 0.42f, 0.75f));
    shader.set("uHorizon", glm::vec3(0.7f, 0.8f, 0.9f));
    shader.set("uGround", glm::vec3(0.35f, 0.35f, 0.33f));
    target.bind();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    timeFullscreenDraws(state, *r);
    glDepthMask(GL_TRUE);
}
BENCHMARK(BM_SkyPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
