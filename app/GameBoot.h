#pragma once

#include <string>

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

// Puts a fresh engine in the state every command starts from: the game's execution-order
// table, the scenes, the data folder and the common options applied.
class GameBoot {
public:
    static void prepare(engine::Engine& engine, const CommonOptions& common);
    // The scene a command runs when none is named.
    static const char* defaultScene();
    // Starts a run the way the game does: the main menu first (it makes the save data, which
    // survives the load), the run options put into the save data for this run only (nothing is
    // saved), then the scene. With the autopilot on, the car drives itself.
    static void startRun(engine::Engine& engine, const RunOptions& run, const std::string& scene);
};

}  // namespace app
