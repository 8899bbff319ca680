#pragma once

#include <glm/glm.hpp>

#include "engine/render/VolumeComponent.h"

namespace engine {

// Darkens the edges of the picture toward `color`.
class Vignette : public VolumeComponent {
public:
    glm::vec3 color{0.0f};
    glm::vec2 center{0.5f, 0.5f};
    float intensity = 0.35f;   // 0..1
    float smoothness = 0.4f;   // 0..1, how gradual the falloff is
    bool rounded = false;      // a circle instead of following the picture's shape
};

}  // namespace engine
