#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"

namespace game {
class MainMenuCameraMovement;
}

namespace content {

class MenuCameraClips;

// The showroom's way back to the main menu: the showroom hides, the main menu shows and the
// camera glides back to where it idled.
class ShowroomReturn : public engine::Script {
public:
    engine::GameObject* showroom = nullptr;
    engine::GameObject* mainMenu = nullptr;
    game::MainMenuCameraMovement* camera = nullptr;
    MenuCameraClips* clips = nullptr;
    glm::vec3 idlePosition{0.0f};
    glm::quat idleRotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Back();
};

}  // namespace content
