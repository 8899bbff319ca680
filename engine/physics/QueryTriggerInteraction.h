#pragma once

namespace engine {

// Whether a ray cast sees trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::queriesHitTriggers() (true unless changed)
    Ignore,
    Collide,
};

}  // namespace engine
