#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/GameBoot.h"
#include "app/Options.h"
#include "app/SimReport.h"
#include "app/UsageError.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"

namespace app {

int runSim(const SimOptions& o) {
    engine::Application::setHeadless(true);
    engine::Engine engine;
    GameBoot::prepare(engine, o.common);
    const std::string scene = o.run.scene.empty() ? GameBoot::defaultScene() : o.run.scene;
    if (!engine.scenes().hasScene(scene)) throw UsageError("no scene named '" + scene + "'");
    engine::Random::initState(o.run.seed);

    const auto wallStart = std::chrono::steady_clock::now();
    engine.scenes().loadNow(scene);
    constexpr double kFrame = 1.0 / 60.0;
    const auto frames = static_cast<long long>(std::llround(o.seconds / kFrame));
    for (long long i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(kFrame);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    if (!o.report.empty()) {
        const auto report = SimReport::collect({scene, o.run.seed, wall});
        if (o.report == "-") {
            std::cout << report.dump(2) << std::endl;
        } else {
            std::ofstream out(o.report);
            if (!out) throw std::runtime_error("cannot write report " + o.report);
            out << report.dump(2) << '\n';
        }
    }
    return 0;
}

}  // namespace app
