#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include <SDL.h>

#include "app/GameBoot.h"
#include "content/data/DataPicture.h"
#include "content/ui/ServiceStatusCanvas.h"
#include "app/Options.h"
#include "app/UsageError.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/UserSettingsFile.h"
#include "engine/core/UserSettingsStore.h"
#include "engine/input/InputScriptError.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace app {

namespace {
// Without a display SDL falls back to its off-screen driver by itself: a game nobody sees.
[[noreturn]] void refuseHeadless(const std::string& why) {
    throw std::runtime_error("no display to open a window on (" + why +
                             "); use `overtake shot` or `overtake sim` headless");
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}
}  // namespace

// The game in a window: events to the input system, one engine frame per displayed frame,
// paced by the display's vertical sync, or by sleeping when there is none.
int runPlay(const PlayOptions& o) {
    // Said before SDL goes looking, which leaves its own complaints on the way to the off-screen
    // driver; SDL_VIDEODRIVER names a driver that needs neither (kmsdrm on a console).
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER"))
        refuseHeadless("DISPLAY is not set");
    engine::Application::setHeadless(false);
    engine::Engine engine;
    GameBoot::prepare(engine, o.common);
    // The game opens on the title; --scene goes straight to another scene.
    const std::string scene = GameBoot::sceneToRun(engine, o.run, GameBoot::titleScene());
    // Every game plays out differently; sim and shot are the repeatable runs.
    engine::Random::initState(std::random_device{}());

    // Only play reads the player's settings; sim and shot keep the defaults, so they repeat.
    const std::string settingsFile = engine::UserSettingsFile::defaultPath();
    const engine::UserSettings chosen =
        settingsFile.empty() ? engine::UserSettings{} : engine::UserSettingsFile::read(settingsFile);
    engine::RenderSystem::Options ro;
    ro.window.title = "Overtake";
    ro.window.fullscreen = o.fullscreen || chosen.fullscreen;
    ro.window.width = chosen.windowWidth;
    ro.window.height = chosen.windowHeight;
    content::ServiceStatusCanvas::shown = o.debugOverlay;
    ro.window.vsync = chosen.vsync;
    engine::RenderSystem renderer(engine, ro);
    engine::Window& window = renderer.window();
    // The window first, so the systems keep their order (the renderer ahead of input and sound).
    // The window is made as the settings say (or fullscreen by --fullscreen); from now on the
    // page's changes reach it.
    engine::UserSettingsStore& settings = engine::UserSettingsStore::current();
    settings.open(settingsFile, chosen);
    settings.applyDisplay = [&window](const engine::UserSettings& s, engine::UserSettingsStore::DisplayChange change) {
        if (change.size) window.setSize(s.windowWidth, s.windowHeight);
        if (change.fullscreen) window.setFullscreen(s.fullscreen);
        if (change.vsync && s.vsync != window.vsync()) window.setVsync(s.vsync);
    };
    if (!window.isRealWindow()) refuseHeadless("SDL chose its '" + window.videoDriver() + "' driver");
    // An installed game's launcher gives the desktop its icon; run from a build, the window has
    // only its own. A missing picture costs the icon, not the game.
    try {
        window.setIcon(*engine::Texture::load(content::DataPicture::path("pictures/icon.png")));
    } catch (const std::exception& e) {
        engine::Debug::logWarning(std::string("play: no window icon: ") + e.what());
    }
    engine::Debug::log("play: window on SDL's '" + window.videoDriver() + "' driver, " + window.glRenderer() +
                       (window.vsync() ? ", vsync" : ", no vsync"));

    auto& input = engine.ensureSystem<engine::InputSystem>();
    window.setEventHook([&input](const SDL_Event& ev) { input.handleSdlEvent(ev); });

    const std::unique_ptr<engine::InputScriptPlayer> script = GameBoot::loadScript(engine, o.run);

    // No sound device is no reason not to play: the game goes on silent.
    // --mute silences this game; without it the player's own mute from the settings holds.
    auto& audio = engine.ensureSystem<engine::AudioSystem>();
    if (o.mute) audio.setMuted(true);
    audio.openDevice();

    GameBoot::startRun(engine, o.run, scene);
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / window.refreshRate()));
    bool vsync = window.vsync();
    const auto began = Clock::now();
    auto last = began;
    double dt = 1.0 / window.refreshRate();
    bool vsyncAsked = window.vsync();
    while (!engine.quitRequested()) {
        const auto start = Clock::now();
        // The options page may switch vsync; pacing starts over from what the window says.
        if (window.vsync() != vsyncAsked) vsync = vsyncAsked = window.vsync();
        window.pumpEvents();
        if (window.closeRequested()) break;
        try {
            engine.frame(dt);
        } catch (const engine::InputScriptError& e) {
            throw UsageError(e.what());
        }
        auto now = Clock::now();
        // A swap that did not wait means the vsync it claimed is not there: pace by sleeping.
        if (vsync && now - start < period * 7 / 10) vsync = false;
        if (!vsync && now - start < period) {
            std::this_thread::sleep_until(start + period);
            now = Clock::now();
        }
        // Long stalls (a dragged window, a debugger) must not turn into one huge step.
        dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.1);
        last = now;
    }
    settings.applyDisplay = nullptr;  // the window goes before the engine
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    engine::Debug::log("play: " + std::to_string(engine.frameCount()) + " frames in " + std::to_string(seconds) + " s");
    GameBoot::checkSaved();
    return 0;
}

}  // namespace app
