#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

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
    // Exact ray test in the shape's own frame (centred on the shape, axes of the object). Returns
    // the entry distance along a unit direction, or a negative value for a miss or when the
    // origin lies inside.
    virtual float raycastShape(const glm::vec3& origin, const glm::vec3& unitDir, float maxDistance,
                               glm::vec3& normal) const = 0;

    // World pose of the collider's frame (its object's pose).
    glm::vec3 worldPosition() const;
    glm::quat worldRotation() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // The Bullet shape, centred on its own origin; localShapeOffset() places it in the object's
    // frame. Called when the world (re)builds the collider.
    virtual std::unique_ptr<btCollisionShape> makeShape() const = 0;
    virtual glm::vec3 localShapeOffset() const = 0;
    virtual float volume() const = 0;
    // Half size of the shape's box (its bounding box for other shapes), in its own frame.
    virtual glm::vec3 shapeHalfExtents() const = 0;
    virtual bool isBox() const { return false; }  // a box of shapeHalfExtents(): rays take a fast path
    // Diagonal inertia of the shape about its own centre, per unit mass.
    virtual glm::vec3 unitInertia() const = 0;
    // Subclasses call this when their geometry changes.
    void shapeChanged();

private:
    friend class ContactTracker;
    friend class PhysicsRayQuery;
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool isTrigger_ = false;
    PhysicsWorld* world_ = nullptr;  // set while registered
    Rigidbody* owner_ = nullptr;     // resolved body, null when static
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own Bullet object (static or trigger)
    bool objectInWorld_ = false;
    bool placed_ = false;  // in its owner's compound or its own object in the world
    bool placedTrigger_ = false;  // the trigger flag it was placed with
    bool shapeDirty_ = true;
    bool needsResolve_ = true;
    glm::vec3 relPosition_{0.0f};  // object pose relative to the owner's object, when attached
    glm::quat relRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 shapePosition_{0.0f};  // shape centre relative to the owner's centre-of-mass frame
    glm::quat shapeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 worldShapePosition_{0.0f};  // shape centre in the world (mirrors Bullet's pose)
    glm::quat worldShapeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat3 worldToShape_{1.0f};  // inverse of worldShapeRotation_, for ray casts
    bool unturned_ = true;          // worldToShape_ is the identity (road and roadside boxes)
    bool watched_ = false;          // its pose is checked for script moves at each sync
    bool boxShape_ = false;         // cached isBox()
    glm::vec3 halfExtents_{0.5f};   // cached shapeHalfExtents()
    uint32_t layerBit_ = 1;         // 1 << its object's layer, refreshed when layers change
    glm::vec3 syncedPosition_{0.0f};  // object world pose as last seen, when static
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
