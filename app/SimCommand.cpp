/*
 * Runs one scene with no window for a set number of simulated seconds, then writes what was asked
 * for: a JSON report, a WAV of the sound, or both. Output paths are checked before the frame loop,
 * so a bad one costs no simulation time. The loop steps frames of a fixed length, and the report
 * is read from the live engine afterwards, so the engine must outlive it.
 */
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <memory>

#include "app/Arguments.h"
#include "app/GameBoot.h"
#include "app/Options.h"
#include "app/SimReport.h"
#include "app/TextOutput.h"
#include "app/UsageError.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScriptError.h"
#include "engine/input/InputScriptPlayer.h"

namespace app {

int runSim(const SimOptions& o) {
    engine::Application::setHeadless(true);
    engine::Engine engine;
    GameBoot::prepare(engine, o.common);
    const std::string scene = GameBoot::sceneToRun(engine, o.run, GameBoot::defaultScene());
    engine::Random::initState(o.run.seed);
    const std::unique_ptr<engine::InputScriptPlayer> script = GameBoot::loadScript(engine, o.run);
    // A report that cannot be written is found out before a long run, not after it.
    if (!o.report.empty() && o.report != "-") arguments::checkWritableFile("--report", o.report);
    if (!o.audioOut.empty()) {
        // Compared as doubles, so even a fraction of a second over the limit is refused.
        if (const uint64_t longest = engine::AudioSystem::longestCapture(); o.seconds > static_cast<double>(longest))
            throw UsageError("--audio-out: a WAV file holds at most " + std::to_string(longest) +
                             " s of the run's sound; ask for fewer --seconds");
        arguments::checkWritableFile("--audio-out", o.audioOut);
        // Mixed at the end of every frame, 800 samples of 1/60 s each: the same run, the same file.
        if (!engine.ensureSystem<engine::AudioSystem>().startCapture(o.audioOut))
            throw std::runtime_error("cannot write " + o.audioOut);
    }

    const auto wallStart = std::chrono::steady_clock::now();
    GameBoot::startRun(engine, o.run, scene);
    constexpr double kFrame = 1.0 / 60.0;
    // Rounded, not truncated, as 1/60 has no exact binary form: 10 s gives 600 frames even if the
    // quotient lands just below 600, and 0.01 s gives 0.6, so 1 frame.
    const auto frames = static_cast<long long>(std::llround(o.seconds / kFrame));
    try {
        // A quit request ends the run early, so the report may hold fewer frames than were asked
        // for.
        for (long long i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(kFrame);
    } catch (const engine::InputScriptError& e) {
        throw UsageError(e.what());  // a scripted widget that is not there
    }
    // Taken before the capture is closed and the report built, so it covers only the start of the
    // run and its frames.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!o.audioOut.empty() && !engine.ensureSystem<engine::AudioSystem>().finishCapture())
        throw std::runtime_error("cannot write " + o.audioOut + " in full");

    if (!o.report.empty()) {
        const auto report = SimReport::collect({scene, o.run.seed, wall});
        writeText("the report", o.report, report.dump(2) + "\n");
    }
    GameBoot::checkSaved();
    return 0;
}

}  // namespace app
