#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

// One point of a solid contact, as seen by the receiver of the Collision.
class ContactPoint {
public:
    glm::vec3 point{0.0f};   // world position (on the other collider's surface)
    glm::vec3 normal{0.0f};  // world normal, pointing from the other collider toward this one
    float separation = 0.0f;  // negative when penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
