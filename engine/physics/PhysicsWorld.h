#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/physics/QueryTriggerInteraction.h"

namespace engine {

class Collider;
class RaycastHit;
class Rigidbody;

// The engine's rigid-body world (Bullet underneath), made on first use by
// Engine::ensureSystem. Each physics step: drag, one fixed Bullet step (no sub-steps, no
// interpolation), dynamic poses back to their transforms, then the contact and trigger hooks.
// Runs are deterministic: all bookkeeping is ordered by component ids.
//
// Contact news, after each step, to the enabled components of the objects named:
// - onCollisionEnter once for each pair of bodies (or body and static collider) that starts
//   touching, on both bodies' objects (a static collider's own object); a pair that parts and
//   touches again is news again. Kinematic bodies do not collide with static colliders or with
//   each other.
// - onTriggerEnter / onTriggerExit once for each pair of colliders, one a trigger, that starts or
//   stops overlapping (at least one of them on a body), on each collider's object and on its
//   body's object, each handed the other collider. A collider switched off or destroyed leaves
//   without exit news; switched on again inside, it enters afresh.
// - Each side of a pair hears of it while it is itself still in the world, even when the side
//   told first switched itself off in its hook (two cars that both vanish on contact).
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current engine (made if needed). Inline: every ray cast asks.
    static PhysicsWorld& current() {
        Engine& e = Engine::current();
        if (cachedWorld_ && cachedEngine_ == &e) return *cachedWorld_;
        return lookUp(e);
    }

    void physicsStep(float dt) override;
    void sceneUnloaded() override;

    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers);
    // Hit or not: the walk stops at the first hit it meets, nearest or not.
    bool raycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                    QueryTriggerInteraction triggers);

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // Brings Bullet up to date with enabled components and moved transforms.
    void sync();

    size_t bodyCount() const;
    size_t colliderCount() const;
    uint64_t stepCount() const { return steps_; }

    // Membership and changes, called by the components.
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodyFlagsChanged(Rigidbody& body);  // kinematic, mass, gravity, constraints
    void bodyShapeChanged(Rigidbody& body);  // centre of mass
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);  // size, centre, trigger flag

private:
    static PhysicsWorld& lookUp(Engine& e);
    // Both casts: the nearest hit into `hit`, or with none any hit at all.
    bool cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
              RaycastHit* hit, QueryTriggerInteraction triggers);
    // The world of the most recently asked engine, so every ray does not search the system list.
    static inline Engine* cachedEngine_ = nullptr;
    static inline PhysicsWorld* cachedWorld_ = nullptr;

    struct Impl;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    uint64_t steps_ = 0;
    std::unique_ptr<Impl> impl_;  // last: built after the settings above
};

}  // namespace engine
