#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Arguments.h"
#include "app/GameBoot.h"
#include "app/Options.h"
#include "app/UsageError.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptError.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;

// Milliseconds since `from`, and `from` moved on to now: the phases of a shot, one after another.
double lap(Clock::time_point& from) {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - from).count();
    from = now;
    return ms;
}

// Where a shot's time goes, for the verbose log.
struct ShotPhases {
    double boot = 0, renderer = 0, load = 0, simulate = 0, draw = 0, readBack = 0, encode = 0;
};

void writePicture(engine::RenderSystem& renderer, const std::string& file, ShotPhases& phases) {
    Clock::time_point t = Clock::now();
    const auto picture = renderer.capture();
    phases.readBack += lap(t);
    std::string why = "no picture was read back";
    const bool written = picture && picture->writePng(file, &why);
    phases.encode += lap(t);
    if (!written) throw std::runtime_error("cannot write picture " + file + " (" + why + ")");
    const engine::RenderStats& st = renderer.stats();
    engine::Debug::log("wrote " + file + " (" + std::to_string(picture->width()) + "x" + std::to_string(picture->height()) +
                       "; " + std::to_string(st.drawCalls) + " draw calls, " + std::to_string(st.sceneDrawCalls) +
                       " for " + std::to_string(st.meshInstances) + " meshes, " + std::to_string(st.triangles) +
                       " triangles, " + std::to_string(st.pointLights) + " point lights)");
}

// The pictures a script asks for are checked like the last one, before the renderer starts.
void checkScriptPictures(const std::optional<engine::InputScript>& script) {
    if (!script) return;
    for (const auto& e : script->events()) {
        if (e.action != engine::InputScript::Action::Shot) continue;
        try {
            arguments::checkPictureFile(e.name);
        } catch (const UsageError& err) {
            throw UsageError(script->source() + ":" + std::to_string(e.line) + ": " + err.what());
        }
    }
}

// A picture the script asks for after the run has stopped (past --at, or after a quit) is never
// taken: said, so that a missing file is not a surprise after a run that otherwise succeeded.
void warnUntaken(const engine::InputScriptPlayer* script, double endedAt) {
    if (!script) return;
    const auto& events = script->script().events();
    const auto seconds = [](double s) {
        char text[32];
        std::snprintf(text, sizeof text, "%g s", s);
        return std::string(text);
    };
    for (size_t i = script->fired(); i < events.size(); ++i) {
        const engine::InputScript::Event& e = events[i];
        if (e.action != engine::InputScript::Action::Shot) continue;
        engine::Debug::logWarning(script->script().source() + ":" + std::to_string(e.line) + ": picture " + e.name + " (at " + seconds(e.seconds) +
                                  ") not taken: the run stopped at " + seconds(endedAt));
    }
}
}  // namespace

// Runs the scene like sim does, drawing off-screen (SDL's off-screen driver, no X server), and
// keeps the picture of the last frame. Frames are only drawn when a picture is due, so a shot
// late in a run costs little more than the simulation.
int runShot(const ShotOptions& o) {
    ShotPhases phases;
    Clock::time_point t = Clock::now();
    engine::Application::setHeadless(false);
    engine::Engine engine;
    GameBoot::prepare(engine, o.common);
    const std::string scene = GameBoot::sceneToRun(engine, o.run, GameBoot::defaultScene());
    engine::Random::initState(o.run.seed);
    std::optional<engine::InputScript> events = GameBoot::readScript(o.run);
    checkScriptPictures(events);
    phases.boot = lap(t);

    engine::RenderSystem::Options ro;
    ro.window.offscreen = true;
    ro.window.title = "Overtake shot";
    ro.width = o.width;
    ro.height = o.height;
    engine::RenderSystem renderer(engine, ro);
    engine::Debug::log("shot: drawing with " + renderer.window().glRenderer() + " through SDL's '" +
                       renderer.window().videoDriver() + "' driver");
    phases.renderer = lap(t);

    const std::unique_ptr<engine::InputScriptPlayer> script = GameBoot::playScript(engine, std::move(events));
    std::vector<std::string> due;
    if (script)
        script->setShotHandler([&](const std::string& file) {
            // Fired at the start of a frame: draw that frame and keep it once it is done.
            renderer.setDrawing(true);
            due.push_back(file);
        });

    GameBoot::startRun(engine, o.run, scene);
    phases.load = lap(t);
    constexpr double kFrame = 1.0 / 60.0;
    const long long frames = std::max(1LL, static_cast<long long>(std::llround(o.at / kFrame)));
    bool lastDrawn = false;
    try {
        for (long long i = 0; i < frames && !engine.quitRequested(); ++i) {
            renderer.setDrawing(i == frames - 1);
            engine.frame(kFrame);
            lastDrawn = renderer.drawing();
            const bool drawn = lastDrawn || !due.empty();
            if (drawn) renderer.finish();  // the drawing done before the read-back is timed
            (drawn ? phases.draw : phases.simulate) += lap(t);
            for (const auto& file : due) writePicture(renderer, file, phases);
            due.clear();
            t = Clock::now();
        }
    } catch (const engine::InputScriptError& e) {
        throw UsageError(e.what());
    }
    if (!lastDrawn) {
        // The script quit before the moment asked for: picture the frame it stopped on.
        renderer.setDrawing(true);
        engine.frame(0.0);
        renderer.finish();
        phases.draw += lap(t);
    }
    writePicture(renderer, o.out, phases);
    warnUntaken(script.get(), engine.unscaledTime());
    char line[256];
    std::snprintf(line, sizeof line,
                  "shot: %.1f ms: boot and data check %.1f, renderer start %.1f, scene load %.1f, simulate %.1f, "
                  "draw %.1f, read back %.1f, PNG encode %.1f",
                  phases.boot + phases.renderer + phases.load + phases.simulate + phases.draw + phases.readBack +
                      phases.encode,
                  phases.boot, phases.renderer, phases.load, phases.simulate, phases.draw, phases.readBack,
                  phases.encode);
    engine::Debug::log(line);
    GameBoot::checkSaved();
    return 0;
}

}  // namespace app
