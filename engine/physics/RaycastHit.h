#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// What a ray cast found: the nearest collider along the ray.
class RaycastHit {
public:
    glm::vec3 point{0.0f};   // world point where the ray enters the collider
    glm::vec3 normal{0.0f};  // world surface normal there, facing the ray
    float distance = 0.0f;   // from the ray origin to point
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, or null for a static collider

    // The body's transform if the collider belongs to one, else the collider's own.
    Transform* transform() const;
    GameObject* gameObject() const;
};

}  // namespace engine
