#pragma once

#include <glm/glm.hpp>

#include "engine/render/VolumeComponent.h"

namespace engine {

// Glow around what is brighter than the threshold (emissive lights, bright sky).
class Bloom : public VolumeComponent {
public:
    float threshold = 0.9f;  // brightness where the glow starts
    float intensity = 1.0f;
    float scatter = 0.7f;    // 0: a tight halo, 1: a wide one
    glm::vec3 tint{1.0f};
};

}  // namespace engine
