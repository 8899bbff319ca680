#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Scene queries and global settings of the current engine's physics world.
//
// Ray casts: the direction need not be unit length; a ray sees colliders whose object's layer is
// in the mask, never a collider that contains its origin, and trigger colliders unless told not
// to (queriesHitTriggers, or the per-call QueryTriggerInteraction). Trigger zones that rays
// should not stand on belong on layer "Ignore Raycast", which the default mask leaves out.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr uint32_t kDefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;
    static constexpr uint32_t kAllLayers = ~0u;

    // origin, direction, maxDistance, layerMask, hit
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Default layers (all but "Ignore Raycast").
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Hit or not, without the record.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static glm::vec3 gravity();  // (0, -9.81, 0) unless changed
    static void setGravity(const glm::vec3& g);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
    static float fixedDeltaTime();  // the physics step, 0.02 s
    // Applies pending transform moves to the bodies now (ray casts and steps do it by themselves).
    static void syncTransforms();
};

}  // namespace engine
