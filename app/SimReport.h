#pragma once

#include <nlohmann/json.hpp>

namespace app {

// The report of a headless run: one JSON object whose keys are the game's own field names; a key
// whose owner is not in the scene is left out.
class SimReport {
public:
    struct Run {
        std::string scene;
        unsigned seed = 0;
        double wallSeconds = 0.0;
    };
    // Reads the running engine and the live scene.
    static nlohmann::ordered_json collect(const Run& run);
};

}  // namespace app
