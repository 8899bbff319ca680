#pragma once

#include <string>
#include <vector>

namespace engine {
class SceneManager;
}

namespace content {

// Registers every scene of the game by build index and name.
class SceneRegistry {
public:
    static void registerAll(engine::SceneManager& scenes);
    static const char* defaultDrivingScene();
    static const char* mainMenuScene();  // build index 0, where the game opens
    // Every scene's name, in build-index order.
    static std::vector<std::string> sceneNames();
};

}  // namespace content
