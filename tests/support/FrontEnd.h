#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "support/TempDataDir.h"

namespace testsupport {

// The game from app start, headless, on the title with its own empty data folder, walked by
// keys and clicks the way a player would.
class FrontEnd {
public:
    TempDataDir dir;
    engine::Engine engine;

    FrontEnd();
    void seconds(double s);
    void key(const char* name);
    bool shown(const char* name);
    void click(const char* name);
    // What `overtake save show` reads from the file this walk writes.
    nlohmann::json saved();
    std::string text(const char* name);
    std::string focused();
};

}  // namespace testsupport
