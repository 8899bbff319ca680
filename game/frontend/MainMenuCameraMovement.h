#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/render/Animation.h"

namespace game {

// The menu camera: plays its idle animation until Play, then glides to the showroom view and
// idles there again once it has arrived.
class MainMenuCameraMovement : public engine::Script {
public:
    engine::Transform* mainCamera = nullptr;          // its own object's, taken when created
    engine::Animation* mainCameraAnimator = nullptr;  // its own object's, taken when created
    glm::vec3 targetPos{0.0f};                        // scene-set: the showroom view
    glm::quat targetRot{1.0f, 0.0f, 0.0f, 0.0f};      // scene-set
    float lerpSpeed = 0.0f;                           // scene-set: factor applied once a frame

    void onCreate() override;
    void onStart() override;

    engine::Routine CameraMovementCoroutine(glm::vec3 target, glm::quat targetRotation);
    // Glides to a view in place of any glide still on its way: two at once would pull the camera
    // between their targets for ever, and its idle animation would never come back.
    void GlideTo(glm::vec3 target, glm::quat targetRotation);

private:
    void Instance_OnPlay();
    void setAnimator(bool on);

    RoutineId glide_ = 0;
};

}  // namespace game
