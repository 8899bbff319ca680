#pragma once

#include <glm/glm.hpp>

#include "engine/render/VolumeComponent.h"

namespace engine {

// Exposure, contrast, colour filter, hue and saturation of the final picture.
class ColorAdjustments : public VolumeComponent {
public:
    float postExposure = 0.0f;  // in stops
    float contrast = 0.0f;      // -100..100
    glm::vec3 colorFilter{1.0f};
    float hueShift = 0.0f;      // -180..180 degrees
    float saturation = 0.0f;    // -100..100
};

}  // namespace engine
