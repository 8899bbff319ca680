#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace game {

// One map of the map screen, as the designer made it: the driving scene Play loads (a build
// index of SceneLoadManager::Scene), its name, description, picture and score bonus.
struct MapSO {
    int32_t mapIndex = 0;
    std::string mapName;
    std::string mapDecription;
    std::string mapSprite;    // a picture name for an Image
    std::string mapBonuses;   // percent, shown followed by "%"
    glm::vec4 mapNameColor{1.0f};
    std::string mapScene;     // kept with the asset; nothing reads it
};

}  // namespace game
