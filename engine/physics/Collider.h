#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A collision volume. A solid collider under a body becomes part of that body's shape; one
// with no body above it is static. A trigger collider reports overlaps (onTriggerEnter /
// onTriggerExit) instead of colliding, and follows its body if it has one.
//
// The collider's pose is its object's world position and rotation (scale is not applied);
// shape sizes are set on the concrete collider.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // The body this collider belongs to (nearest body on its object or above), if any.
    Rigidbody* attachedRigidbody() const;

    // Geometry in world space, at the collider's current pose.
    virtual glm::vec3 closestPoint(const glm::vec3& worldPoint) const = 0;  // the point itself when inside
    virtual bool containsPoint(const glm::vec3& worldPoint) const = 0;
    // Exact ray test in the collider's local frame (its centre offset included). Returns the
    // entry distance along a unit direction, or a negative value for a miss or an origin inside.
    virtual float raycastLocal(const glm::vec3& localOrigin, const glm::vec3& localDir, float maxDistance,
                               glm::vec3& localNormal) const = 0;

    // World pose of the collider's frame (its object's pose).
    glm::vec3 worldPosition() const;
    glm::quat worldRotation() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // The shape in the collider's own frame (centre offset included as the shape's local
    // transform, see localShapeOffset). Called when the world (re)builds the collider.
    virtual std::unique_ptr<btCollisionShape> makeShape() const = 0;
    virtual glm::vec3 localShapeOffset() const = 0;
    // Subclasses call this when their geometry changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool isTrigger_ = false;
    PhysicsWorld* world_ = nullptr;  // set while registered
    Rigidbody* owner_ = nullptr;     // resolved body, null when static
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own Bullet object (static or trigger)
    bool objectInWorld_ = false;
    bool shapeDirty_ = true;
    glm::vec3 relPosition_{0.0f};  // pose relative to the owner's object, when attached
    glm::quat relRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 syncedPosition_{0.0f};  // world pose as last seen, when static
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    int slot_ = -1;  // index in the world's collider list
};

}  // namespace engine
