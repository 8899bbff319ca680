#pragma once

#include <array>
#include <cstddef>
#include <span>

#include <glm/glm.hpp>

#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// A new solid contact, handed to onCollisionEnter on both sides. Everything here describes the
// OTHER side, except the contacts' thisCollider.
class Collision {
public:
    static constexpr size_t kMaxContacts = 8;

    // The other body's object, or the other static collider's object.
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Collider* collider() const { return collider_; }    // the other side's collider that touched
    Rigidbody* rigidbody() const { return rigidbody_; }  // null for a static collider
    // Velocity of the other side relative to this one (other minus this), taken before the
    // step that found the contact.
    glm::vec3 relativeVelocity() const { return relativeVelocity_; }

    size_t contactCount() const { return contactCount_; }
    const ContactPoint& getContact(size_t i) const { return contacts_[i]; }
    std::span<const ContactPoint> contacts() const { return {contacts_.data(), contactCount_}; }

    // Built by the physics world.
    Collision(GameObject& other, Collider* collider, Rigidbody* rigidbody, const glm::vec3& relativeVelocity)
        : gameObject_(&other), collider_(collider), rigidbody_(rigidbody), relativeVelocity_(relativeVelocity) {}
    void addContact(const ContactPoint& c) {
        if (contactCount_ < kMaxContacts) contacts_[contactCount_++] = c;
    }

private:
    GameObject* gameObject_;
    Collider* collider_;
    Rigidbody* rigidbody_;
    glm::vec3 relativeVelocity_;
    std::array<ContactPoint, kMaxContacts> contacts_{};
    size_t contactCount_ = 0;
};

}  // namespace engine
