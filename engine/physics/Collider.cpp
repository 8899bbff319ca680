/*
 * Registers a collider with the current PhysicsWorld on enable and takes it out on disable,
 * destroy or destruction, each time only if world_ is set.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::shapeChanged() {
    // Set even while unregistered, so a change made before enabling is still on record.
    shapeDirty_ = true;
    if (world_) world_->colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // owner_ is a cached result, so the world syncs before it is read.
    if (world_) world_->sync();
    return owner_;
}

glm::vec3 Collider::worldPosition() const { return transform().position(); }
glm::quat Collider::worldRotation() const { return transform().rotation(); }

void Collider::onEnable() { PhysicsWorld::current().addCollider(*this); }

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (world_) world_->removeCollider(*this);
}

}  // namespace engine
