#include "engine/physics/PhysicsRayQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastBox.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void PhysicsRayQuery::consider(Collider* c, Rigidbody* body) {
    if (!(mask_ & c->layerBit_)) return;
    // Most fixed boxes are not turned: the identity would give the same vectors, bar the sign of a
    // zero, which no test below tells apart.
    const bool turned = !c->unturned_;
    const glm::vec3 fromCentre = origin_ - c->worldShapePosition_;
    const glm::vec3 o = turned ? c->worldToShape_ * fromCentre : fromCentre;
    const glm::vec3& h = c->halfExtents_;
    // The common case first: the ray starts inside (a wheel ray in its own car).
    if (c->boxShape_ && std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return;
    const glm::vec3 d = turned ? c->worldToShape_ * dir_ : dir_;
    glm::vec3 n;
    const float t = c->boxShape_ ? raycastBox(o, d, h, maxDistance_, n) : c->raycastShape(o, d, maxDistance_, n);
    if (t < 0.0f) return;
    if (t > best_ || (t == best_ && c->id() > bestId_)) return;
    best_ = t;
    bestId_ = c->id();
    shapeNormal_ = n;
    winnerToShape_ = &c->worldToShape_;
    hit_.distance = t;
    hit_.collider = c;
    hit_.rigidbody = body;
    hitTree_ = tree_;
    hitSlot_ = slot_;
    // Below every entry distance: nothing left is walked.
    if (anyHit_) best_ = -1.0f;
}

void PhysicsRayQuery::visit(const RayTree& tree, int32_t slot) {
    tree_ = &tree;
    slot_ = slot;
    const RayTree::Target& t = tree.target(slot);
    if (!t.collider) {
        for (Collider* c : t.body->solids_) consider(c, t.body);
        return;
    }
    Collider* c = t.collider;
    if (c->isTrigger_ && !hitTriggers_) return;
    consider(c, c->owner_);
}

int PhysicsRayQuery::enter(const RayTree::Node& n, float t[4]) const {
    __m128 tmin;
    const __m128 entered = slabs([&n](int k, __m128& lo, __m128& hi) {
        lo = _mm_load_ps(n.lo[k]);
        hi = _mm_load_ps(n.hi[k]);
    }, tmin);
    _mm_storeu_ps(t, tmin);
    const __m128i seen = _mm_or_si128(
        _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(n.solidLayers)), solidMask4_),
        _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(n.triggerLayers)), triggerMask4_));
    const __m128 blind = _mm_castsi128_ps(_mm_cmpeq_epi32(seen, _mm_setzero_si128()));
    return _mm_movemask_ps(_mm_andnot_ps(blind, entered));
}

bool PhysicsRayQuery::tryTarget(const RayTree& tree, int32_t slot) {
    const RayTree::Target& target = tree.target(slot);
    if (!(target.layers & layers_)) return false;
    // The walk's slab test, the box in every lane: the same operations give the same bits.
    __m128 tmin;
    const __m128 entered = slabs([&target](int k, __m128& lo, __m128& hi) {
        lo = _mm_set1_ps(target.lo[k]);
        hi = _mm_set1_ps(target.hi[k]);
    }, tmin);
    if (!(_mm_movemask_ps(entered) & 1)) return false;
    visit(tree, slot);
    return found();
}

// The slots of a node the ray enters: targets at once, nearest first, so that their hits prune
// the rest; then the child nodes onto the stack, the nearest on top.
void PhysicsRayQuery::descend(const RayTree& tree, const RayTree::Node& n, int bits, const float t[4], Pending* st,
                              size_t& top) {
    int order[4];
    int count = 0;
    for (; bits; bits &= bits - 1) {
        const int i = __builtin_ctz(static_cast<unsigned>(bits));
        int j = count++;
        for (; j > 0 && t[order[j - 1]] > t[i]; --j) order[j] = order[j - 1];
        order[j] = i;
    }
    for (int j = 0; j < count; ++j) {
        const int i = order[j];
        if (n.slot[i] < 0 && t[i] <= best_) visit(tree, n.slot[i]);
    }
    for (int j = count - 1; j >= 0; --j) {
        const int i = order[j];
        if (n.slot[i] >= 0 && t[i] <= best_) st[top++] = {n.slot[i], t[i]};
    }
}

void PhysicsRayQuery::walk(const RayTree& tree, std::vector<Pending>& stack) {
    if (tree.empty() || !(tree.layers() & layers_)) return;
    if (stack.size() < 64) stack.resize(64);
    Pending* st = stack.data();
    size_t top = 0;
    int32_t index = 0;  // the node in hand; the root first
    for (;;) {
        const RayTree::Node& n = tree.node(index);
        float t[4];
        const int bits = enter(n, t);
        if (bits && !(bits & (bits - 1))) {
            // One slot, the usual case: a target is tested, a node taken in hand at once.
            const int i = __builtin_ctz(static_cast<unsigned>(bits));
            if (n.slot[i] >= 0) {
                index = n.slot[i];
                continue;
            }
            visit(tree, n.slot[i]);
        } else if (bits) {
            if (top + 4 > stack.size()) {  // deeper than any tree so far
                stack.resize(stack.size() * 2);
                st = stack.data();
            }
            descend(tree, n, bits, t, st, top);
        }
        // The next node from the stack, unless a nearer hit was found meanwhile.
        // Fields read one by one: a copy of the whole entry would be one load spanning two fresh
        // stores, which the CPU cannot forward.
        for (;;) {
            if (top == 0) return;
            --top;
            if (st[top].t <= best_) break;
        }
        index = st[top].node;
    }
}

}  // namespace engine
