/*
 * Wraps one Bullet rigid body and keeps its mass, flags and forces in step with the component's
 * settings. Enabling hands the body to the current PhysicsWorld; disabling, destroying and
 * destruction take it out again, each only if world_ is still set. Setters store their value
 * first, then push it to Bullet or let the world handle the change. Pose queries read the
 * centre-of-mass frame mirrored from Bullet while inBullet_ holds, and the transform otherwise.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {
// Bullet takes a mass of 0 to mean an immovable body, so setMass() raises zero and negative masses
// to this.
constexpr float kMinMass = 1e-7f;
}

Rigidbody::Rigidbody() {
    // The body holds a plain pointer to the shape; shape_ is declared before body_, so the body is
    // destroyed first. The false turns off the compound's own tree over its children.
    shape_ = std::make_unique<btCompoundShape>(false, 2);
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, shape_.get(), toBt(unitInertia_ * mass_));
    info.m_friction = bullet::kFriction;
    info.m_restitution = 0.0f;
    // Bullet's damping stays at zero because drag_ and angularDrag_ are applied apart from it;
    // with both, the body would be slowed twice.
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setActivationState(DISABLE_DEACTIVATION);
    // Gravity per body (ours); no gyroscopic term, as in the usual game engines.
    body_->setFlags(BT_DISABLE_WORLD_GRAVITY);
    body_->setUserPointer(this);
    body_->setUserIndex(bullet::kBodyTag);
    // world_ is still null here, so this sets the default gravity in applyFlags(), not a world's.
    applyFlags();
}

Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::onEnable() { PhysicsWorld::current().addBody(*this); }

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::onDestroy() {
    if (world_) world_->removeBody(*this);
}

// ---------------------------------------------------------------------------------------------
// Settings

void Rigidbody::setMass(float mass) {
    mass_ = std::max(mass, kMinMass);
    applyMassProps();
}

void Rigidbody::setCenterOfMass(const glm::vec3& local) {
    centerOfMass_ = local;
    autoCenterOfMass_ = false;
    if (world_) world_->bodyShapeChanged(*this);
}

// Sets only the flag here: out of the world, centerOfMass() goes on returning the previous value.
void Rigidbody::resetCenterOfMass() {
    autoCenterOfMass_ = true;
    if (world_) world_->bodyShapeChanged(*this);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (inBullet_) return comPosition_;
    // The local centre is rotated and shifted, but the object's scale is not applied to it.
    return transform().position() + transform().rotation() * centerOfMass_;
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (world_) {
        world_->bodyFlagsChanged(*this);
    } else {
        applyMassProps();
        applyFlags();
    }
}

void Rigidbody::setUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    applyFlags();
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    applyFlags();
}

// Touches only the three rotation bits, so frozen positions survive: with FreezePositionY (4) set,
// freezing gives 4 | 112 = 116 and unfreezing gives 4 again.
void Rigidbody::setFreezeRotation(bool freeze) {
    const auto bits = static_cast<uint32_t>(constraints_);
    const auto rot = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    setConstraints(static_cast<RigidbodyConstraints>(freeze ? (bits | rot) : (bits & ~rot)));
}

void Rigidbody::applyMassProps() {
    if (kinematic_) {
        // Mass 0 makes Bullet flag the body static as well; a kinematic body must not be.
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        body_->setMassProps(mass_, toBt(unitInertia_ * mass_));
    }
    // setMassProps() sets the inertia in the body's own frame; this derives the world-space one
    // from it for the present rotation.
    body_->updateInertiaTensor();
}

void Rigidbody::applyFlags() {
    int flags = body_->getCollisionFlags();
    if (kinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    }
    body_->setCollisionFlags(flags);
    // Gravity is copied into the body, which keeps this value until it is set again.
    const glm::vec3 g = world_ ? world_->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
    body_->setGravity(useGravity_ && !kinematic_ ? toBt(g) : btVector3(0, 0, 0));
    // The factors scale motion per world axis: FreezePositionY alone gives a linear factor of (1,
    // 0, 1).
    auto freeAxis = [&](RigidbodyConstraints f) { return hasFlag(constraints_, f) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(freeAxis(RigidbodyConstraints::FreezePositionX),
                                     freeAxis(RigidbodyConstraints::FreezePositionY),
                                     freeAxis(RigidbodyConstraints::FreezePositionZ)));
    body_->setAngularFactor(btVector3(freeAxis(RigidbodyConstraints::FreezeRotationX),
                                      freeAxis(RigidbodyConstraints::FreezeRotationY),
                                      freeAxis(RigidbodyConstraints::FreezeRotationZ)));
}

// ---------------------------------------------------------------------------------------------
// State

glm::vec3 Rigidbody::velocity() const { return toGlm(body_->getLinearVelocity()); }
void Rigidbody::setVelocity(const glm::vec3& v) { body_->setLinearVelocity(toBt(v)); }
glm::vec3 Rigidbody::angularVelocity() const { return toGlm(body_->getAngularVelocity()); }
void Rigidbody::setAngularVelocity(const glm::vec3& w) { body_->setAngularVelocity(toBt(w)); }

// Adds the spin's share, w x r, with r measured from the centre of mass: turning at (0, 2, 0), a
// point at r = (3, 0, 0) gains (0, 0, -6).
glm::vec3 Rigidbody::getPointVelocity(const glm::vec3& worldPoint) const {
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

glm::vec3 Rigidbody::position() const {
    // Bullet's pose is that of the centre of mass, so the rotated local offset is taken off to get
    // back to the object's origin.
    if (inBullet_) return comPosition_ - comRotation_ * centerOfMass_;
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (inBullet_) return comRotation_;
    return transform().rotation();
}

// ---------------------------------------------------------------------------------------------
// Forces

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    // Outside Bullet the push is dropped, not kept for later.
    if (kinematic_ || !inBullet_) return;
    // Bullet divides by the mass, so the modes that ignore mass multiply by it first: an
    // acceleration of 3 on mass 2 goes in as a force of 6. Forces add up until the step; impulses
    // change the velocity at once.
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(toBt(force)); break;
        case ForceMode::Acceleration: body_->applyCentralForce(toBt(force * mass_)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(toBt(force)); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(toBt(force * mass_)); break;
    }
}

void Rigidbody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    addForce(rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (kinematic_ || !inBullet_) return;
    // Bullet wants the lever arm from the centre of mass, in world axes, rather than a world
    // point.
    const btVector3 rel = toBt(worldPoint - comPosition_);
    switch (mode) {
        case ForceMode::Force: body_->applyForce(toBt(force), rel); break;
        case ForceMode::Acceleration: body_->applyForce(toBt(force * mass_), rel); break;
        case ForceMode::Impulse: body_->applyImpulse(toBt(force), rel); break;
        case ForceMode::VelocityChange: body_->applyImpulse(toBt(force * mass_), rel); break;
    }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (kinematic_ || !inBullet_) return;
    // The mass-independent modes ask for an angular acceleration or velocity change: scale it by
    // the world inertia tensor R * I * R^T.
    auto inertiaTimes = [&](const glm::vec3& v) {
        // inertiaTensor() is a diagonal in the object's frame, so the vector is turned into that
        // frame, multiplied per axis and turned back.
        return comRotation_ * (inertiaTensor() * (glm::inverse(comRotation_) * v));
    };
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(toBt(torque)); break;
        case ForceMode::Acceleration: body_->applyTorque(toBt(inertiaTimes(torque))); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(toBt(torque)); break;
        case ForceMode::VelocityChange: body_->applyTorqueImpulse(toBt(inertiaTimes(torque))); break;
    }
}

void Rigidbody::addRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (kinematic_ || !inBullet_) return;
    // No null check: inBullet_ is taken to imply that world_ is set.
    world_->sync();
    glm::vec3 p = worldCenterOfMass();
    // A body without solids counts as containing the centre, so p stays at the centre of mass.
    bool inside = solids_.empty();
    for (Collider* c : solids_)
        if (c->containsPoint(centre)) inside = true;
    if (!inside) p = nearestSolidPoint(centre, p);
    const float d = glm::length(p - centre);
    float magnitude = force;
    // Linear falloff: force 100, radius 10 and d 2.5 give 75. A radius of 0 or less skips both the
    // range test and the falloff.
    if (radius > 0.0f) {
        if (d > radius) return;
        magnitude = force * (1.0f - d / radius);
    }
    // A positive modifier lowers the apparent source and so tilts the push upwards; the falloff
    // above still uses the real centre.
    const glm::vec3 from = centre - glm::vec3(0.0f, 1.0f, 0.0f) * upwardsModifier;
    const glm::vec3 dir = p - from;
    const float len = glm::length(dir);
    // With p on the apparent source there is no direction to normalise, so no force is applied.
    if (len < 1e-12f) return;
    addForceAtPosition(dir / len * magnitude, p, mode);
}

glm::vec3 Rigidbody::closestPoint(const glm::vec3& worldPoint) const {
    if (world_) world_->sync();
    if (solids_.empty()) return worldCenterOfMass();
    return nearestSolidPoint(worldPoint, worldPoint);
}

glm::vec3 Rigidbody::nearestSolidPoint(const glm::vec3& worldPoint, const glm::vec3& fallback) const {
    glm::vec3 p = fallback;
    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : solids_) {
        const glm::vec3 q = c->closestPoint(worldPoint);
        // Squared distances rank the same as distances and need no root; a NaN fails the
        // comparison and leaves p as it was.
        const float d2 = glm::dot(q - worldPoint, q - worldPoint);
        if (d2 < best) {
            best = d2;
            p = q;
        }
    }
    return p;
}

}  // namespace engine
