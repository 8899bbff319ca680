#pragma once

#include <glm/glm.hpp>

#include "engine/core/Script.h"

namespace content {

// The sky and the fog of a driving scene for the run's time of day: the run configuration sets
// the sun and the ambient light, this sets the rest of the look to match. It reads the day and
// night flags when it starts, after every component of the scene has been created.
class DayNightLook : public engine::Script {
public:
    struct Look {
        glm::vec3 skyTop{0.3f, 0.5f, 0.8f};
        glm::vec3 skyHorizon{0.7f, 0.8f, 0.9f};
        glm::vec3 skyGround{0.35f, 0.35f, 0.33f};
        glm::vec3 fog{0.7f, 0.8f, 0.9f};
    };
    Look day;
    Look night;
    float fogStart = 140.0f;
    float fogEnd = 390.0f;

    void onStart() override;
    // Applies one look now (the scene builder shows the day look until the run starts).
    void apply(const Look& look);
};

}  // namespace content
