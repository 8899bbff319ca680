#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

namespace game {

class PlayerCarPhysics;
class InGamePlayerStatusUI;

// Small accessors for the player's car, for scene objects and bindings that want them.
class UtilsClass : public engine::Script {
public:
    static inline UtilsClass* Instance = nullptr;

    engine::GameObject* player = nullptr;
    PlayerCarPhysics* playerCarPhysics = nullptr;
    InGamePlayerStatusUI* playerStatusUI = nullptr;
    float speedMultiplierUI = 5.0f;

    void onCreate() override;
    void onStart() override;
    void onFrame() override {}

    engine::GameObject* GetPlayer();
    // Puts the transform at the player's position plus the offset and returns the new position.
    glm::vec3 FollowPlayer(engine::Transform& transform, glm::vec3 followOffset);
    // The car's nominal top drive value scaled for display (not its measured speed).
    float GetPlayerSpeed() const;
};

}  // namespace game
