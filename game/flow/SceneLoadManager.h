#pragma once

#include <string_view>

namespace game {

// The game's scenes by build index, and loading one by its name.
class SceneLoadManager {
public:
    enum class Scene {
        MainMenuScene = 0,
        CityDayScene = 1,
        CityNightScene = 2,
        SubDayScene = 3,
        SubNightScene = 4,
        ForestScene = 5,
        BeachScene = 6,
    };

    static std::string_view sceneName(Scene scene);
    static void SceneLoad(Scene scene);
};

}  // namespace game
