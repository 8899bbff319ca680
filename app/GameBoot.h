#pragma once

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
};

}  // namespace app
