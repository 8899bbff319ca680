#pragma once

namespace engine {
class SceneManager;
}

namespace content {

// Registers every scene of the game by build index and name.
class SceneRegistry {
public:
    static void registerAll(engine::SceneManager& scenes);
    static const char* defaultDrivingScene();
};

}  // namespace content
