#pragma once

#include <string>

namespace game {

// A designer's record naming a map and whether its mode uses a road condition.
struct GameModeSO {
    std::string mapName;
    bool gameCondition = false;
};

}  // namespace game
