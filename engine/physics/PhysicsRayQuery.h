#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <immintrin.h>

#include <glm/glm.hpp>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

// One ray walked through the broadphase's own trees, nearest boxes first, pruned by the best hit
// so far, each candidate box tested exactly (slab test). Engine-internal, for the physics world.
class PhysicsRayQuery {
public:
    // A node still to visit, with the ray's entry distance into its box.
    struct Pending {
        const btDbvtNode* node;
        float t;
    };

    // `unitDir` of length one, `maxDistance` finite.
    PhysicsRayQuery(const glm::vec3& origin, const glm::vec3& unitDir, float maxDistance, uint32_t mask,
                    bool hitTriggers)
        : origin_(origin),
          dir_(unitDir),
          maxDistance_(maxDistance),
          mask_(mask),
          hitTriggers_(hitTriggers),
          best_(std::numeric_limits<float>::infinity()) {
        glm::vec3 inv;
        for (int k = 0; k < 3; ++k) inv[k] = dir_[k] == 0.0f ? kHugeInverse : 1.0f / dir_[k];
        o4_ = _mm_setr_ps(origin_.x, origin_.y, origin_.z, 0.0f);
        inv4_ = _mm_setr_ps(inv.x, inv.y, inv.z, 0.0f);
    }

    // Walks one tree. The stack is the caller's, kept from ray to ray so that walks do not allocate.
    void walk(const btDbvtNode* root, std::vector<Pending>& stack);

    // The nearest hit so far; its collider is null while there is none.
    const RaycastHit& hit() const { return hit_; }

private:
    // Stands in for 1 / 0 in the slab tests (as Bullet does), so no 0 * infinity arises.
    static constexpr float kHugeInverse = 1e30f;

    void consider(Collider* c, Rigidbody* body);
    void leaf(const btCollisionObject* obj);
    void visit(const btDbvtNode* n);
    float enter(const btDbvtVolume& v) const;

    glm::vec3 origin_;
    glm::vec3 dir_;
    float maxDistance_;
    uint32_t mask_;
    bool hitTriggers_;
    float best_;
    uint64_t bestId_ = 0;
    RaycastHit hit_;
    __m128 o4_;    // origin, fourth lane 0
    __m128 inv4_;  // 1 / direction, fourth lane 0
};

}  // namespace engine
