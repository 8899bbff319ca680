#pragma once

#include <glm/glm.hpp>

#include "engine/core/Script.h"
#include "engine/core/Transform.h"

namespace game {

// On a road piece: switches the piece off once the car is farther than `distance` from where
// the piece starts (in any direction).
class RoadDestroy : public engine::Script {
public:
    float distance = 60.0f;

    void onStart() override;
    void onFrame() override;

    engine::Transform* playerTransform() const { return player; }
    const glm::vec3& recordedPosition() const { return roadPosition; }

private:
    engine::Transform* player = nullptr;
    glm::vec3 roadPosition{0.0f};
};

}  // namespace game
