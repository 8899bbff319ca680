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
    const glm::vec3 o = c->worldToShape_ * (origin_ - c->worldShapePosition_);
    const glm::vec3& h = c->halfExtents_;
    // The common case first: the ray starts inside (a wheel ray in its own car).
    if (c->boxShape_ && std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return;
    const glm::vec3 d = c->worldToShape_ * dir_;
    glm::vec3 n;
    const float t = c->boxShape_ ? raycastBox(o, d, h, maxDistance_, n) : c->raycastShape(o, d, maxDistance_, n);
    if (t < 0.0f) return;
    if (t > best_ || (t == best_ && c->id() > bestId_)) return;
    best_ = t;
    bestId_ = c->id();
    hit_.point = origin_ + dir_ * t;
    hit_.normal = glm::transpose(c->worldToShape_) * n;
    hit_.distance = t;
    hit_.collider = c;
    hit_.rigidbody = body;
}

void PhysicsRayQuery::leaf(const btCollisionObject* obj) {
    if (obj->getUserIndex() == bullet::kBodyTag) {
        auto* body = static_cast<Rigidbody*>(obj->getUserPointer());
        for (Collider* c : body->solids_) consider(c, body);
    } else {
        auto* c = static_cast<Collider*>(obj->getUserPointer());
        if (c->isTrigger_ && !hitTriggers_) return;
        consider(c, c->owner_);
    }
}

void PhysicsRayQuery::visit(const btDbvtNode* n) {
    leaf(static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(n->data)->m_clientObject));
}

// Entry distance of the ray into a node's box, or a negative value when it misses it within the
// current reach. Four lanes at once; the fourth is masked out.
float PhysicsRayQuery::enter(const btDbvtVolume& v) const {
    const __m128 keep = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 inf3 = _mm_setr_ps(0.0f, 0.0f, 0.0f, std::numeric_limits<float>::infinity());
    const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&v.Mins().x()), o4_), inv4_);
    const __m128 t2 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&v.Maxs().x()), o4_), inv4_);
    __m128 lo = _mm_and_ps(_mm_min_ps(t1, t2), keep);                  // lane 3: 0
    __m128 hi = _mm_or_ps(_mm_and_ps(_mm_max_ps(t1, t2), keep), inf3);  // lane 3: inf
    lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
    lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
    hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
    hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
    const float tmin = _mm_cvtss_f32(lo);
    const float tmax = std::min(_mm_cvtss_f32(hi), std::min(maxDistance_, best_));
    return tmin <= tmax ? tmin : -1.0f;
}

void PhysicsRayQuery::walk(const btDbvtNode* root, std::vector<Pending>& stack) {
    if (!root) return;
    const float t = enter(root->volume);
    if (t < 0.0f) return;
    if (stack.size() < 64) stack.resize(64);
    Pending* st = stack.data();
    size_t top = 0;
    st[top++] = {root, t};
    while (top > 0) {
        --top;
        // Fields read one by one: a copy of the whole entry would be one load spanning two fresh
        // stores, which the CPU cannot forward.
        const btDbvtNode* n = st[top].node;
        if (st[top].t > best_) continue;  // a nearer hit was found meanwhile
        if (n->isleaf()) {
            visit(n);
            continue;
        }
        if (top + 2 > stack.size()) {  // deeper than any tree so far
            stack.resize(stack.size() * 2);
            st = stack.data();
        }
        // Nearer child first, so a hit found there prunes the farther one; leaves are tested at
        // once instead of going through the stack.
        const btDbvtNode* c0 = n->childs[0];
        const btDbvtNode* c1 = n->childs[1];
        float t0 = enter(c0->volume);
        float t1 = enter(c1->volume);
        if (t1 >= 0.0f && (t0 < 0.0f || t1 < t0)) {
            std::swap(c0, c1);
            std::swap(t0, t1);
        }
        if (t0 < 0.0f) continue;  // neither child
        if (t1 >= 0.0f) {
            if (c1->isleaf() && c0->isleaf()) {
                visit(c0);
                if (t1 <= best_) visit(c1);
                continue;
            }
            st[top++] = {c1, t1};
        }
        if (c0->isleaf()) visit(c0);
        else st[top++] = {c0, t0};
    }
}

}  // namespace engine
