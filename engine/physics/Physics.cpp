/*
 * Forwards static calls to the physics world that is current at the moment of each call. Nothing
 * is stored here, so settings belong to that world and do not carry over to another one.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

// Fixes the mask to the default layers and leaves the trigger choice to the world's
// queriesHitTriggers setting.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit) {
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, kDefaultRaycastLayers, hit,
                                           QueryTriggerInteraction::UseGlobal);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

// Uses raycastAny(), which takes no hit record, so a caller needing the point or collider must use
// another overload.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::current().raycastAny(origin, direction, maxDistance, layerMask, triggers);
}

glm::vec3 Physics::gravity() { return PhysicsWorld::current().gravity(); }
void Physics::setGravity(const glm::vec3& g) { PhysicsWorld::current().setGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::current().queriesHitTriggers(); }
void Physics::setQueriesHitTriggers(bool hit) { PhysicsWorld::current().setQueriesHitTriggers(hit); }
// Read from the engine's constant, not from the world, and narrowed to float.
float Physics::fixedDeltaTime() { return static_cast<float>(Engine::kFixedStep); }
void Physics::syncTransforms() { PhysicsWorld::current().sync(); }

}  // namespace engine
