#pragma once

#include <glm/glm.hpp>

#include "engine/core/Script.h"

namespace game {

// A trauma shake: callers add stress, and the object's local pose then wobbles with Perlin noise
// that fades as the trauma recovers. At zero trauma the object sits at its parent's origin.
class ShakeableTransform : public engine::Script {
public:
    glm::vec3 maximumTranslationShake{1.0f, 1.0f, 1.0f};
    glm::vec3 maximumAngularShake{15.0f, 15.0f, 15.0f};  // degrees
    float frequency = 25.0f;
    float traumaExponent = 1.0f;
    float recoverySpeed = 1.0f;
    float trauma = 0.0f;
    float seed = 0.0f;

    void onCreate() override;
    void onFrame() override;

    void InduceStress(float stress);

    // Current shake strength: trauma raised to traumaExponent.
    float shake() const;
};

}  // namespace game
