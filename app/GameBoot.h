#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/input/InputScript.h"

namespace engine {
class Engine;
class InputScriptPlayer;
}

namespace app {

// Puts a fresh engine in the state every command starts from: the game's execution-order
// table, the scenes, the data folder and the common options applied.
class GameBoot {
public:
    static void prepare(engine::Engine& engine, const CommonOptions& common);
    // The scene sim and shot run when none is named.
    static const char* defaultScene();
    // Where the game itself opens: the main menu's title.
    static const char* titleScene();
    // The scene the run names, else `fallback`; a usage error when there is no such scene.
    static std::string sceneToRun(engine::Engine& engine, const RunOptions& run, const std::string& fallback);
    // The run's input script, read once (it may be a pipe, as `--script <(...)` gives, which has
    // nothing left for a second read), or nothing when the run names none; a script that does
    // not load is a usage error.
    static std::optional<engine::InputScript> readScript(const RunOptions& run);
    // The player of a script read by readScript, or null for none.
    static std::unique_ptr<engine::InputScriptPlayer> playScript(engine::Engine& engine,
                                                                 std::optional<engine::InputScript> script);
    // Both at once.
    static std::unique_ptr<engine::InputScriptPlayer> loadScript(engine::Engine& engine, const RunOptions& run);
    // Starts a run the way the game does: the main menu first (it makes the save data and the
    // connectivity check, which survive the load, so a run on a network can offer the continue),
    // the run options put into the save data for this run only (a save the run makes keeps the
    // file's own choices), then the scene. With the autopilot on, the car drives itself, in this
    // scene and in every driving scene loaded after it.
    static void startRun(engine::Engine& engine, const RunOptions& run, const std::string& scene);
    // Ends a command whose last save failed with an error (status 1), once its other outputs are
    // written: the save file lags behind what the command did, and the logged errors said why.
    static void checkSaved();
};

}  // namespace app
