#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

// A simulated body. Its shape is the compound of the enabled colliders on its object and on
// descendants that have no body of their own. It joins the physics world while it is enabled
// and its object is active; no set-up is needed. Bodies never sleep.
//
// Moving the object's transform from a script teleports the body (the next ray sees it); a
// dynamic body writes its pose back to the transform after every physics step.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Settings (any time, in or out of the world).
    float mass() const { return mass_; }
    void setMass(float mass);
    // Linear and angular drag: v <- v / (1 + drag * dt) before every physics step.
    float drag() const { return drag_; }
    void setDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }
    // Centre of mass in the object's local frame; by default the volume centre of the solid
    // colliders, until set.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const glm::vec3& local);
    void resetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;
    // Diagonal of the inertia tensor about the centre of mass, in the object's frame.
    glm::vec3 inertiaTensor() const { return unitInertia_ * mass_; }

    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);
    bool freezeRotation() const { return hasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
    void setFreezeRotation(bool freeze);

    // State. A kinematic body reports the velocity of its own (script-driven) motion, which is
    // zero when it is only teleported.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const glm::vec3& w);
    // Velocity of the body at a world point, rotation included.
    glm::vec3 getPointVelocity(const glm::vec3& worldPoint) const;
    glm::vec3 position() const;  // the object's world position as the body holds it
    glm::quat rotation() const;

    // Forces act on dynamic bodies only; kinematic bodies ignore them.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    // Explosion: p is the point of the body's solid colliders closest to the centre (the centre
    // of mass when the centre lies inside one), d = |p - centre|. Nothing happens when d > radius;
    // otherwise force * (1 - d / radius) (force itself when radius is 0) acts at p along the
    // direction from (centre - up * upwardsModifier) to p.
    void addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // The point of the body's solid colliders closest to a world point (the point itself when
    // inside one; the centre of mass when the body has no collider).
    glm::vec3 closestPoint(const glm::vec3& worldPoint) const;

    // Bodies never sleep; these exist for code that asks.
    void wakeUp() {}
    bool isSleeping() const { return false; }

    bool inWorld() const { return world_ != nullptr; }
    const std::vector<Collider*>& colliders() const { return solids_; }  // solid, compound order
    const std::vector<Collider*>& triggers() const { return triggers_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class ContactTracker;
    friend class PhysicsRayQuery;
    friend class PhysicsWorld;
    void applyMassProps();
    void applyFlags();
    // The nearest point to worldPoint on the solid colliders (the first of equals), or
    // `fallback` when none is nearer than infinity.
    glm::vec3 nearestSolidPoint(const glm::vec3& worldPoint, const glm::vec3& fallback) const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 centerOfMass_{0.0f};
    bool autoCenterOfMass_ = true;
    glm::vec3 unitInertia_{1.0f / 6.0f};  // per unit mass
    bool kinematic_ = false;
    bool useGravity_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    PhysicsWorld* world_ = nullptr;  // set while the body is in a world
    std::unique_ptr<btCompoundShape> shape_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> solids_;    // compound children, in order
    std::vector<Collider*> triggers_;  // trigger colliders that follow this body
    glm::vec3 syncedPosition_{0.0f};   // the object's pose as last seen or written
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 comPosition_{0.0f};      // world centre-of-mass frame, mirrors Bullet's
    glm::quat comRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 preStepVelocity_{0.0f};
    bool shapeDirty_ = true;
    bool inBullet_ = false;
    bool pushed_ = false;  // in a solid contact this step
};

}  // namespace engine
