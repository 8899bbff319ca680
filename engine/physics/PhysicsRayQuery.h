#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <immintrin.h>

#include <glm/glm.hpp>

#include "engine/physics/RayTree.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

// One ray walked through the physics world's ray trees, nearest boxes first, pruned by the best
// hit so far and by its layer mask, each candidate tested exactly (slab test in the shape's
// frame). The answer is the nearest exact hit, ties going to the lowest collider id, whatever
// the order of the walk. Engine-internal, for the physics world.
class PhysicsRayQuery {
public:
    // A node still to visit, with the ray's entry distance into its box.
    struct Pending {
        int32_t node;
        float t;
    };

    // `unitDir` of length one, `maxDistance` finite. With `anyHit` the walk ends at the first hit
    // it meets, nearest or not (for rays that only ask whether they hit).
    PhysicsRayQuery(const glm::vec3& origin, const glm::vec3& unitDir, float maxDistance, uint32_t mask,
                    bool hitTriggers, bool anyHit = false)
        : origin_(origin),
          dir_(unitDir),
          maxDistance_(maxDistance),
          mask_(mask),
          hitTriggers_(hitTriggers),
          anyHit_(anyHit),
          best_(std::numeric_limits<float>::infinity()) {
        // The three inverses in one division, each lane as 1.0f / dir_[k] gives it.
        const __m128 d = _mm_setr_ps(dir_.x, dir_.y, dir_.z, 1.0f);
        const __m128 zero = _mm_cmpeq_ps(d, _mm_setzero_ps());
        const __m128 inv = _mm_or_ps(_mm_andnot_ps(zero, _mm_div_ps(_mm_set1_ps(1.0f), d)),
                                     _mm_and_ps(zero, _mm_set1_ps(kHugeInverse)));
        inv4_[0] = _mm_shuffle_ps(inv, inv, _MM_SHUFFLE(0, 0, 0, 0));
        inv4_[1] = _mm_shuffle_ps(inv, inv, _MM_SHUFFLE(1, 1, 1, 1));
        inv4_[2] = _mm_shuffle_ps(inv, inv, _MM_SHUFFLE(2, 2, 2, 2));
        for (int k = 0; k < 3; ++k) o4_[k] = _mm_set1_ps(origin_[k]);
        layers_ = RayTree::layersOf(mask_, false) | (hitTriggers_ ? RayTree::layersOf(mask_, true) : 0);
        solidMask4_ = _mm_set1_epi32(static_cast<int>(mask_));
        triggerMask4_ = hitTriggers_ ? solidMask4_ : _mm_setzero_si128();
    }

    // Walks one tree. The stack is the caller's, kept from ray to ray so that walks do not allocate.
    void walk(const RayTree& tree, std::vector<Pending>& stack);
    // Tests one target of a tree on its own, as the walk would when it got there: the ray must
    // enter its box as the tree holds it, then hit it exactly. A hit this finds, the walk of that
    // tree would find too (or another before it), so a hit-or-not ray may stop at it.
    bool tryTarget(const RayTree& tree, int32_t slot);
    // Tests the given targets of a tree as tryTarget does, all of them (a hit-or-not ray up to
    // its first hit). When they are all the targets whose boxes the ray can enter, this finds
    // what the walk of the tree would.
    void tryEach(const RayTree& tree, const int32_t* slots, int count) {
        for (int i = 0; i < count; ++i)
            if (tryTarget(tree, slots[i]) && anyHit_) return;
    }
    // Whether the tree holds anything of the layers the ray sees.
    bool sees(const RayTree& tree) const { return !tree.empty() && (tree.layers() & layers_); }
    // Where the hit came from: its tree and target slot (null while there is no hit).
    const RayTree* hitTree() const { return hitTree_; }
    int32_t hitSlot() const { return hitSlot_; }

    bool found() const { return hit_.collider != nullptr; }
    // The nearest hit after the walks; its collider is null when there is none. Its point and
    // normal are worked out here, for the winner alone rather than for every nearer candidate.
    [[gnu::always_inline]] const RaycastHit& hit() {
        if (hit_.collider) {
            hit_.point = origin_ + dir_ * hit_.distance;
            hit_.normal = glm::transpose(*winnerToShape_) * shapeNormal_;
        }
        return hit_;
    }

private:
    // Stands in for 1 / 0 in the slab tests (as Bullet does), so no 0 * infinity arises.
    static constexpr float kHugeInverse = 1e30f;

    void consider(Collider* c, Rigidbody* body);
    void visit(const RayTree& tree, int32_t slot);
    // Entry distances of the ray into a node's four boxes; returns the slots it enters within the
    // current reach and that hold layers it sees, as bits. Inlined into the walk, which spends
    // most of its time here.
    [[gnu::always_inline]] inline int enter(const RayTree::Node& n, float t[4]) const;
    // The slab test against four boxes at once, `bounds(axis, lo, hi)` giving their minima and
    // maxima along an axis: the entry distances into `tmin`, and the lanes the ray enters within
    // the current reach.
    template <class Bounds>
    [[gnu::always_inline]] __m128 slabs(Bounds bounds, __m128& tmin) const {
        tmin = _mm_setzero_ps();
        __m128 tmax = _mm_set1_ps(std::min(maxDistance_, best_));
        for (int k = 0; k < 3; ++k) {
            __m128 lo, hi;
            bounds(k, lo, hi);
            const __m128 t1 = _mm_mul_ps(_mm_sub_ps(lo, o4_[k]), inv4_[k]);
            const __m128 t2 = _mm_mul_ps(_mm_sub_ps(hi, o4_[k]), inv4_[k]);
            tmin = _mm_max_ps(tmin, _mm_min_ps(t1, t2));
            tmax = _mm_min_ps(tmax, _mm_max_ps(t1, t2));
        }
        return _mm_cmple_ps(tmin, tmax);
    }
    void descend(const RayTree& tree, const RayTree::Node& n, int bits, const float t[4], Pending* st, size_t& top);

    glm::vec3 origin_;
    glm::vec3 dir_;
    float maxDistance_;
    uint32_t mask_;
    bool hitTriggers_;
    bool anyHit_;
    float best_;
    uint64_t bestId_ = 0;
    uint64_t layers_;  // the mask as tree layer bits, triggers' half only when they are hit
    RaycastHit hit_;           // point and normal filled in by hit()
    glm::vec3 shapeNormal_{};  // the winner's normal in its shape's frame
    const glm::mat3* winnerToShape_ = nullptr;  // and that frame (its collider's worldToShape_)
    const RayTree* tree_ = nullptr;  // the target being tested: its tree and slot
    int32_t slot_ = 0;
    const RayTree* hitTree_ = nullptr;  // and those of the hit
    int32_t hitSlot_ = 0;
    __m128 o4_[3];    // origin, per axis in all four lanes
    __m128 inv4_[3];  // 1 / direction, likewise
    __m128i solidMask4_;    // the mask in all four lanes
    __m128i triggerMask4_;  // likewise, or nothing when triggers are not hit
};

}  // namespace engine
