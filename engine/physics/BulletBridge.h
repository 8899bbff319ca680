#pragma once

// Engine-internal glue between glm and Bullet. Not for game code.

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::bullet {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }

// What a Bullet object's user index says it is; its user pointer is the component.
constexpr int kBodyTag = 1;      // a Rigidbody's btRigidBody
constexpr int kColliderTag = 2;  // a Collider's own object (static or trigger)

// A trigger's own object: Bullet finds its overlaps but does not push anything apart.
inline bool isTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Broadphase groups. Static-static, kinematic-static and kinematic-kinematic pairs never form;
// triggers pair with anything that has a body.
constexpr int kDynamicSolid = 1;
constexpr int kKinematicSolid = 2;
constexpr int kStaticSolid = 4;
constexpr int kBodyTrigger = 8;
constexpr int kStaticTrigger = 16;
constexpr int maskOf(int group) {
    switch (group) {
        case kDynamicSolid: return 31;
        case kKinematicSolid: return kDynamicSolid | kBodyTrigger | kStaticTrigger;
        case kStaticSolid: return kDynamicSolid | kBodyTrigger;
        case kBodyTrigger: return 31;
        case kStaticTrigger: return kDynamicSolid | kKinematicSolid | kBodyTrigger;
        default: return 0;
    }
}

// Bullet multiplies the two objects' frictions; sqrt(0.6) each gives the usual 0.6 per contact.
constexpr float kFriction = 0.7745967f;

}  // namespace engine::bullet
