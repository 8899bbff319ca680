#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"

namespace game {

// Picks one of the menu scene's scenery variants at random each time the scene loads.
class MainMenuEnvironment : public engine::Script {
public:
    static inline MainMenuEnvironment* Instance = nullptr;

    std::vector<engine::GameObject*> mainMenuScenes;  // scene-set: the variants
    int currentSceneIndex = 0;
    // Scene-set; no behaviour reads them.
    engine::GameObject* environmentContainer = nullptr;
    engine::GameObject* mainCamera = nullptr;
    glm::vec3 camStartPos{0.0f};
    glm::vec3 camEndPos{0.0f};
    float camMoveLerp = 0.5f;
    float sinMagnitude = 0.0f;
    float sinSpeed = 0.0f;

    void onCreate() override;
    void onStart() override;
};

}  // namespace game
