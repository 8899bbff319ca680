#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <immintrin.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastBox.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

// A pair of contact points closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;
// Rays of unlimited length stop here; Bullet's broadphase needs an end point.
constexpr float kLongestRay = 1e6f;
// Stands in for 1 / 0 in the slab tests (as Bullet does), so no 0 * infinity arises.
constexpr float kHugeInverse = 1e30f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();  // equal to nothing

// The world of the most recently asked engine, so every ray does not search the system list.
Engine* g_cachedEngine = nullptr;
PhysicsWorld* g_cachedWorld = nullptr;

struct PairKey {
    uint64_t lo;
    uint64_t hi;
    friend bool operator==(const PairKey&, const PairKey&) = default;
    friend bool operator<(const PairKey& a, const PairKey& b) { return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi; }
};

// Field by field: a plain struct copy here compiles to a slow string move.
void copyHit(RaycastHit& to, const RaycastHit& from) {
    to.point = from.point;
    to.normal = from.normal;
    to.distance = from.distance;
    to.collider = from.collider;
    to.rigidbody = from.rigidbody;
}

PairKey makeKey(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

bool posesEqual(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
    return p0 == p1 && q0 == q1;
}

// Separating-axis test of two boxes (centre, rotation, half extents).
bool boxesOverlap(const glm::vec3& ca, const glm::quat& qa, const glm::vec3& ha, const glm::vec3& cb,
                  const glm::quat& qb, const glm::vec3& hb) {
    const glm::mat3 A = glm::mat3_cast(qa), B = glm::mat3_cast(qb);
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(A[i], B[j]);
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    const glm::vec3 d = cb - ca;
    const glm::vec3 t(glm::dot(d, A[0]), glm::dot(d, A[1]), glm::dot(d, A[2]));
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(proj) > ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float lhs = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            const float rhs = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j] + hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (lhs > rhs) return false;
        }
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    // Rejects pairs within one body (a car's own trigger zone against its own shape).
    struct SameBodyFilter : btOverlapFilterCallback {
        static Rigidbody* ownerOf(const btCollisionObject* o) {
            if (o->getUserIndex() == bullet::kBodyTag) return static_cast<Rigidbody*>(o->getUserPointer());
            return static_cast<Collider*>(o->getUserPointer())->owner_;
        }
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            Rigidbody* a = ownerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
            Rigidbody* b = ownerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
            return a == nullptr || a != b;
        }
    };

    // One side of a solid contact: a body, or a static collider.
    struct Side {
        Rigidbody* body = nullptr;
        Collider* collider = nullptr;
        uint64_t id() const { return body ? body->id() : collider->id(); }
        GameObject& object() const { return body ? body->gameObject() : collider->gameObject(); }
        bool alive() const { return body ? body->world_ != nullptr : collider->world_ != nullptr; }
        glm::vec3 velocity() const { return body ? body->preStepVelocity_ : glm::vec3(0.0f); }
    };

    struct SolidEntry {
        PairKey key;
        int manifold;
    };
    struct SolidPair {
        PairKey key;
        Side lo, hi;
    };
    struct TriggerPair {
        PairKey key;
        Collider* lo;
        Collider* hi;
    };
    struct CollisionEvent {
        Side a, b;
        Collision forA, forB;
    };
    struct TriggerEvent {
        Collider* a;
        Collider* b;
        bool enter;
    };

    // A ray walked through the broadphase's own trees, nearest boxes first pruned by the best
    // hit so far, each candidate box tested exactly (slab test).
    struct RayQuery {
        glm::vec3 origin{0.0f}, dir{0.0f}, invDir{0.0f};
        int sign[3] = {0, 0, 0};  // 1 where the ray runs toward smaller values
        float maxDistance = 0.0f;
        uint32_t mask = 0;
        bool hitTriggers = true;
        float best = std::numeric_limits<float>::infinity();
        uint64_t bestId = 0;
        RaycastHit hit;

        void consider(Collider* c, Rigidbody* body) {
            if (!(mask & c->layerBit_)) return;
            const glm::vec3 o = c->worldToShape_ * (origin - c->worldShapePosition_);
            const glm::vec3& h = c->halfExtents_;
            // The common case first: the ray starts inside (a wheel ray in its own car).
            if (c->boxShape_ && std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return;
            const glm::vec3 d = c->worldToShape_ * dir;
            glm::vec3 n;
            const float t = c->boxShape_ ? raycastBox(o, d, h, maxDistance, n) : c->raycastShape(o, d, maxDistance, n);
            if (t < 0.0f) return;
            if (t > best || (t == best && c->id() > bestId)) return;
            best = t;
            bestId = c->id();
            hit.point = origin + dir * t;
            hit.normal = glm::transpose(c->worldToShape_) * n;
            hit.distance = t;
            hit.collider = c;
            hit.rigidbody = body;
        }

        void leaf(const btCollisionObject* obj) {
            if (obj->getUserIndex() == bullet::kBodyTag) {
                auto* body = static_cast<Rigidbody*>(obj->getUserPointer());
                for (Collider* c : body->solids_) consider(c, body);
            } else {
                auto* c = static_cast<Collider*>(obj->getUserPointer());
                if (c->isTrigger_ && !hitTriggers) return;
                consider(c, c->owner_);
            }
        }

        // Entry distance of the ray into a node's box, or a negative value when it misses it
        // within the current reach. Four lanes at once; the fourth is masked out.
        __m128 o4 = _mm_setzero_ps(), inv4 = _mm_setzero_ps();
        void prepare() {
            o4 = _mm_setr_ps(origin.x, origin.y, origin.z, 0.0f);
            inv4 = _mm_setr_ps(invDir.x, invDir.y, invDir.z, 0.0f);
        }
        float enter(const btDbvtVolume& v) const {
            const __m128 keep = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
            const __m128 inf3 = _mm_setr_ps(0.0f, 0.0f, 0.0f, std::numeric_limits<float>::infinity());
            const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&v.Mins().x()), o4), inv4);
            const __m128 t2 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&v.Maxs().x()), o4), inv4);
            __m128 lo = _mm_and_ps(_mm_min_ps(t1, t2), keep);                  // lane 3: 0
            __m128 hi = _mm_or_ps(_mm_and_ps(_mm_max_ps(t1, t2), keep), inf3);  // lane 3: inf
            lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
            lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
            hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
            hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
            const float tmin = _mm_cvtss_f32(lo);
            const float tmax = std::min(_mm_cvtss_f32(hi), std::min(maxDistance, best));
            return tmin <= tmax ? tmin : -1.0f;
        }

        void visit(const btDbvtNode* n) {
            leaf(static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(n->data)->m_clientObject));
        }

        struct Pending {
            const btDbvtNode* node;
            float t;
        };

        void walk(const btDbvtNode* root, std::vector<Pending>& stack) {
            if (!root) return;
            const float t = enter(root->volume);
            if (t < 0.0f) return;
            if (stack.size() < 64) stack.resize(64);
            Pending* st = stack.data();
            size_t top = 0;
            st[top++] = {root, t};
            while (top > 0) {
                --top;
                // Fields read one by one: a copy of the whole entry would be one load spanning two
                // fresh stores, which the CPU cannot forward.
                const btDbvtNode* n = st[top].node;
                if (st[top].t > best) continue;  // a nearer hit was found meanwhile
                if (n->isleaf()) {
                    visit(n);
                    continue;
                }
                if (top + 2 > stack.size()) {  // deeper than any tree so far
                    stack.resize(stack.size() * 2);
                    st = stack.data();
                }
                // Nearer child first, so a hit found there prunes the farther one; leaves are
                // tested at once instead of going through the stack.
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
                        if (t1 <= best) visit(c1);
                        continue;
                    }
                    st[top++] = {c1, t1};
                }
                if (c0->isleaf()) visit(c0);
                else st[top++] = {c0, t0};
            }
        }
    };

    // The last few ray results. A car casts its grip ray from the same wheel point and in the
    // same direction as its spring ray a moment before; while nothing a ray can see has changed
    // (queryVersion, layers), the answer is the same and the walk is skipped.
    struct CachedRay {
        glm::vec3 origin{0.0f}, direction{0.0f};  // as the caller gave them
        uint32_t mask = 0;
        bool hitTriggers = false;
        float reach = -1.0f;
        uint64_t version = 0, layers = 0;
        bool found = false;
        RaycastHit hit;
    };
    static constexpr size_t kCachedRays = 8;
    CachedRay rayCache[kCachedRays];
    float rayCacheX[kCachedRays] = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};  // origin.x of each
    size_t rayCacheNext = 0;
    uint64_t queryVersion = 1;
    uint64_t seenLayerChanges = 0;

    explicit Impl(PhysicsWorld& owner) : self(owner) {
        world.setGravity(toBt(owner.gravity_));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        bodies.reserve(64);
        colliders.reserve(256);
        solidEntries.reserve(256);
        solidPrev.reserve(256);
        solidCur.reserve(256);
        trigPrev.reserve(128);
        trigCur.reserve(128);
        triggerEvents.reserve(64);
        collisionEvents.reserve(16);
        scratch.reserve(32);
        watched.reserve(128);
        rayStack.reserve(128);
        // Static objects sleep (see place) and only move when we move them.
        world.setForceUpdateAllAabbs(false);
    }

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape placeholder{0.01f};  // the shape of a body without solid colliders
    SameBodyFilter filter;

    std::vector<Rigidbody*> bodies;     // in joining order
    std::vector<Collider*> colliders;   // in joining order
    bool topologyDirty = false;
    uint64_t lastEpoch = 0;

    std::vector<SolidEntry> solidEntries;
    std::vector<SolidPair> solidPrev, solidCur;
    std::vector<TriggerPair> trigPrev, trigCur;
    std::vector<CollisionEvent> collisionEvents;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<Collider*> scratch;
    std::vector<Collider*> watched;  // static colliders and colliders on a body's child objects
    std::vector<RayQuery::Pending> rayStack;
    int balancedStaticLeaves = -1;  // leaf count of the static tree when last rebalanced

    // ----- poses

    // Pose of a collider's object relative to its body's object, composed from local transforms so
    // that the same inputs always give the same bits.
    static void relativePose(const Collider& c, const Rigidbody& body, glm::vec3& pos, glm::quat& rot) {
        pos = glm::vec3(0.0f);
        rot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        for (const GameObject* o = &c.gameObject(); o && o != &body.gameObject(); o = o->parent()) {
            const Transform& t = o->transform();
            pos = t.localPosition() + t.localRotation() * (t.localScale() * pos);
            rot = t.localRotation() * rot;
        }
    }

    void setWorldShape(Collider& c, const glm::vec3& pos, const glm::quat& rot) {
        ++queryVersion;
        c.worldShapePosition_ = pos;
        c.worldShapeRotation_ = rot;
        c.worldToShape_ = glm::mat3_cast(glm::conjugate(rot));
    }

    // The world boxes of a body's solid colliders, after it moved.
    void placeSolids(Rigidbody& b) {
        for (Collider* c : b.solids_)
            setWorldShape(*c, b.comPosition_ + b.comRotation_ * c->shapePosition_, b.comRotation_ * c->shapeRotation_);
    }

    void placeTrigger(Collider& c, const Rigidbody& body) {
        setWorldShape(c, body.comPosition_ + body.comRotation_ * c.shapePosition_, body.comRotation_ * c.shapeRotation_);
        c.object_->setWorldTransform(toBt(c.worldShapePosition_, c.worldShapeRotation_));
        c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
        if (c.objectInWorld_) world.updateSingleAabb(c.object_.get());
    }

    void placeStatic(Collider& c, const glm::vec3& pos, const glm::quat& rot) {
        c.syncedPosition_ = pos;
        c.syncedRotation_ = rot;
        setWorldShape(c, pos + rot * c.localShapeOffset(), rot);
        c.object_->setWorldTransform(toBt(c.worldShapePosition_, c.worldShapeRotation_));
        c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
        if (c.objectInWorld_) world.updateSingleAabb(c.object_.get());
    }

    // Moves a body (and its trigger zones) to an object pose without touching its velocity.
    void teleport(Rigidbody& b, const glm::vec3& pos, const glm::quat& rotIn) {
        const glm::quat rot = glm::normalize(rotIn);
        b.syncedPosition_ = pos;
        b.syncedRotation_ = rotIn;
        b.comRotation_ = rot;
        b.comPosition_ = pos + rot * b.centerOfMass_;
        const btTransform t = toBt(b.comPosition_, b.comRotation_);
        b.body_->setWorldTransform(t);
        b.body_->setInterpolationWorldTransform(t);
        if (b.inBullet_) world.updateSingleAabb(b.body_.get());
        placeSolids(b);
        for (Collider* c : b.triggers_) placeTrigger(*c, b);
    }

    // ----- membership

    static Rigidbody* findOwner(const Collider& c, const PhysicsWorld* w) {
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            for (const auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == w && !rb->destroyed())
                    return rb;
        return nullptr;
    }

    void ensureObject(Collider& c) {
        if (!c.object_) {
            c.object_ = std::make_unique<btCollisionObject>();
            c.object_->setUserPointer(&c);
            c.object_->setUserIndex(bullet::kColliderTag);
            c.object_->setFriction(bullet::kFriction);
            c.object_->setRestitution(0.0f);
        }
        c.object_->setCollisionShape(c.shape_.get());
    }

    void removeObject(Collider& c) {
        if (!c.objectInWorld_) return;
        world.removeCollisionObject(c.object_.get());
        c.objectInWorld_ = false;
    }

    // Takes a collider out of Bullet (its owner's compound or its own object).
    void unplace(Collider& c) {
        if (!c.placed_) return;
        ++queryVersion;
        removeObject(c);
        if (Rigidbody* b = c.owner_) {
            auto& list = c.placedTrigger_ ? b->triggers_ : b->solids_;
            list.erase(std::remove(list.begin(), list.end(), &c), list.end());
            if (!c.placedTrigger_ && c.shape_) b->shape_->removeChildShape(c.shape_.get());
            b->shapeDirty_ = true;
            topologyDirty = true;
        }
        if (c.watched_) {
            watched.erase(std::remove(watched.begin(), watched.end(), &c), watched.end());
            c.watched_ = false;
            c.transform().removeWatch();
        }
        c.owner_ = nullptr;
        c.placed_ = false;
    }

    void place(Collider& c, Rigidbody* owner) {
        ++queryVersion;
        if (c.shapeDirty_ || !c.shape_) {
            c.shape_ = c.makeShape();
            c.shapeDirty_ = false;
            c.boxShape_ = c.isBox();
            c.halfExtents_ = c.shapeHalfExtents();
        }
        c.owner_ = owner;
        c.placed_ = true;
        c.placedTrigger_ = c.isTrigger_;
        c.layerBit_ = 1u << c.gameObject().layer();
        c.needsResolve_ = false;
        if (!owner || &c.gameObject() != &owner->gameObject()) {
            watched.push_back(&c);
            c.watched_ = true;
            c.transform().addWatch();
        }
        if (owner) {
            (c.isTrigger_ ? owner->triggers_ : owner->solids_).push_back(&c);
            owner->shapeDirty_ = true;
            if (c.isTrigger_) {
                ensureObject(c);
                c.object_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
                c.object_->setActivationState(DISABLE_DEACTIVATION);
                world.addCollisionObject(c.object_.get(), bullet::kBodyTrigger, bullet::maskOf(bullet::kBodyTrigger));
                c.objectInWorld_ = true;
            }
            return;
        }
        ensureObject(c);
        c.object_->setCollisionFlags(c.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                                  : btCollisionObject::CF_STATIC_OBJECT);
        const int group = c.isTrigger_ ? bullet::kStaticTrigger : bullet::kStaticSolid;
        placeStatic(c, c.transform().position(), c.transform().rotation());
        world.addCollisionObject(c.object_.get(), group, bullet::maskOf(group));
        // Asleep, Bullet leaves its box alone each step; we refresh it when the object moves.
        c.object_->forceActivationState(ISLAND_SLEEPING);
        c.objectInWorld_ = true;
    }

    int groupOf(const Rigidbody& b) const { return b.kinematic_ ? bullet::kKinematicSolid : bullet::kDynamicSolid; }

    void addToBullet(Rigidbody& b) {
        const int group = groupOf(b);
        // A body without solid colliders still moves but touches nothing.
        world.addRigidBody(b.body_.get(), group, b.solids_.empty() ? 0 : bullet::maskOf(group));
        b.inBullet_ = true;
    }

    void removeFromBullet(Rigidbody& b) {
        if (!b.inBullet_) return;
        world.removeRigidBody(b.body_.get());
        b.inBullet_ = false;
    }

    // Rebuilds a body's compound, centre of mass and inertia from its colliders.
    void rebuild(Rigidbody& b) {
        b.shapeDirty_ = false;
        auto byId = [](const Collider* x, const Collider* y) { return x->id() < y->id(); };
        std::sort(b.solids_.begin(), b.solids_.end(), byId);
        std::sort(b.triggers_.begin(), b.triggers_.end(), byId);
        for (Collider* c : b.solids_) relativePose(*c, b, c->relPosition_, c->relRotation_);
        for (Collider* c : b.triggers_) relativePose(*c, b, c->relPosition_, c->relRotation_);

        // Centre of mass and inertia: the solid colliders as uniform solids of one density.
        float total = 0.0f;
        glm::vec3 centroid(0.0f);
        for (Collider* c : b.solids_) {
            const float v = std::max(c->volume(), 1e-9f);
            total += v;
            centroid += v * (c->relPosition_ + c->relRotation_ * c->localShapeOffset());
        }
        if (total > 0.0f) centroid /= total;
        if (b.autoCenterOfMass_) b.centerOfMass_ = centroid;
        if (total > 0.0f) {
            glm::mat3 inertia(0.0f);
            for (Collider* c : b.solids_) {
                const float share = std::max(c->volume(), 1e-9f) / total;
                const glm::mat3 r = glm::mat3_cast(c->relRotation_);
                const glm::vec3 i = c->unitInertia();
                glm::mat3 local(0.0f);
                local[0][0] = i.x;
                local[1][1] = i.y;
                local[2][2] = i.z;
                const glm::vec3 d = c->relPosition_ + c->relRotation_ * c->localShapeOffset() - centroid;
                const glm::mat3 shift = glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d);
                inertia += share * (r * local * glm::transpose(r) + shift);
            }
            b.unitInertia_ = glm::max(glm::vec3(inertia[0][0], inertia[1][1], inertia[2][2]), glm::vec3(1e-6f));
        } else {
            b.unitInertia_ = glm::vec3(1.0f / 6.0f);
        }

        while (b.shape_->getNumChildShapes() > 0) b.shape_->removeChildShapeByIndex(b.shape_->getNumChildShapes() - 1);
        for (Collider* c : b.solids_) {
            c->shapePosition_ = c->relPosition_ + c->relRotation_ * c->localShapeOffset() - b.centerOfMass_;
            c->shapeRotation_ = c->relRotation_;
            b.shape_->addChildShape(toBt(c->shapePosition_, c->shapeRotation_), c->shape_.get());
        }
        for (Collider* c : b.triggers_) {
            c->shapePosition_ = c->relPosition_ + c->relRotation_ * c->localShapeOffset() - b.centerOfMass_;
            c->shapeRotation_ = c->relRotation_;
        }

        removeFromBullet(b);
        b.body_->setCollisionShape(b.solids_.empty() ? static_cast<btCollisionShape*>(&placeholder) : b.shape_.get());
        b.applyMassProps();
        b.applyFlags();
        teleport(b, b.transform().position(), b.transform().rotation());
        addToBullet(b);
        world.updateSingleAabb(b.body_.get());
    }

    void resolve() {
        if (!topologyDirty) return;
        for (size_t i = 0; i < colliders.size(); ++i) {
            Collider& c = *colliders[i];
            if (!c.needsResolve_ && c.placed_) continue;
            Rigidbody* owner = findOwner(c, &self);
            unplace(c);
            place(c, owner);
        }
        for (Rigidbody* b : bodies)
            if (b->shapeDirty_) rebuild(*b);
        topologyDirty = false;
    }

    void markSubtree(Rigidbody& b) {
        scratch.clear();
        b.gameObject().getComponentsInChildren<Collider>(scratch);
        for (Collider* c : scratch)
            if (c->world_ == &self) {
                c->needsResolve_ = true;
                topologyDirty = true;
            }
    }

    void purgePairs(uint64_t id) {
        solidPrev.erase(std::remove_if(solidPrev.begin(), solidPrev.end(),
                                       [id](const SolidPair& p) { return p.key.lo == id || p.key.hi == id; }),
                        solidPrev.end());
        trigPrev.erase(std::remove_if(trigPrev.begin(), trigPrev.end(),
                                      [id](const TriggerPair& p) { return p.key.lo == id || p.key.hi == id; }),
                       trigPrev.end());
    }

    // ----- transforms

    void sync() {
        resolve();
        if (GameObject::layerChangeCount() != seenLayerChanges) {
            seenLayerChanges = GameObject::layerChangeCount();
            for (Collider* c : colliders) c->layerBit_ = 1u << c->gameObject().layer();
        }
        // Nothing we follow has moved (wheel points turning do not count).
        if (Transform::watchedChangeEpoch() <= lastEpoch) return;
        const uint64_t epoch = Transform::changeEpoch();
        bool rebuildNeeded = false;
        for (Rigidbody* b : bodies) {
            const Transform& t = b->transform();
            if (t.changedSince(lastEpoch)) {
                const glm::vec3 p = t.position();
                const glm::quat q = t.rotation();
                if (!posesEqual(p, q, b->syncedPosition_, b->syncedRotation_)) teleport(*b, p, q);
            }
        }
        // Static colliders moved by scripts, and colliders moved relative to their body.
        for (Collider* c : watched) {
            if (!c->transform().changedSince(lastEpoch)) continue;
            Rigidbody* b = c->owner_;
            if (!b) {
                const glm::vec3 p = c->transform().position();
                const glm::quat q = c->transform().rotation();
                if (!posesEqual(p, q, c->syncedPosition_, c->syncedRotation_)) placeStatic(*c, p, q);
                continue;
            }
            glm::vec3 p;
            glm::quat q;
            relativePose(*c, *b, p, q);
            if (posesEqual(p, q, c->relPosition_, c->relRotation_)) continue;
            if (!c->placedTrigger_) {
                b->shapeDirty_ = true;  // the compound changes: rebuild below
                rebuildNeeded = true;
                continue;
            }
            c->relPosition_ = p;
            c->relRotation_ = q;
            c->shapePosition_ = p + q * c->localShapeOffset() - b->centerOfMass_;
            c->shapeRotation_ = q;
            placeTrigger(*c, *b);
        }
        if (rebuildNeeded)
            for (Rigidbody* b : bodies)
                if (b->shapeDirty_) rebuild(*b);
        lastEpoch = epoch;
    }

    void writeBack() {
        // Bullet's box of a body already spans its start and its predicted pose; only a body the
        // solver pushed (a solid contact) can end up outside it and needs a fresh box for rays.
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0 || isTrigger(m->getBody0()) || isTrigger(m->getBody1())) continue;
            for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
                if (o->getUserIndex() == bullet::kBodyTag) static_cast<Rigidbody*>(o->getUserPointer())->pushed_ = true;
        }
        for (Rigidbody* b : bodies) {
            if (!b->inBullet_ || b->kinematic_) continue;
            const btTransform& t = b->body_->getWorldTransform();
            b->comPosition_ = toGlm(t.getOrigin());
            b->comRotation_ = toGlm(t.getRotation());
            const glm::vec3 pos = b->comPosition_ - b->comRotation_ * b->centerOfMass_;
            Transform& tr = b->transform();
            tr.setPositionAndRotation(pos, b->comRotation_);
            if (tr.parent()) {
                b->syncedPosition_ = tr.position();
                b->syncedRotation_ = tr.rotation();
            } else {
                b->syncedPosition_ = pos;
                b->syncedRotation_ = b->comRotation_;
            }
            if (b->pushed_) {
                world.updateSingleAabb(b->body_.get());
                b->pushed_ = false;
            }
            placeSolids(*b);
            for (Collider* c : b->triggers_) placeTrigger(*c, *b);
        }
        lastEpoch = Transform::changeEpoch();  // our own writes are not moves to follow
    }

    // ----- contacts

    Collider* colliderOf(const btCollisionObject* o, int childIndex) const {
        if (o->getUserIndex() == bullet::kBodyTag) {
            const auto* b = static_cast<const Rigidbody*>(o->getUserPointer());
            if (b->solids_.empty()) return nullptr;
            if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->solids_.size()) return b->solids_[childIndex];
            return b->solids_.front();
        }
        return static_cast<Collider*>(o->getUserPointer());
    }

    static Side sideOf(const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == bullet::kBodyTag) s.body = static_cast<Rigidbody*>(o->getUserPointer());
        else s.collider = static_cast<Collider*>(o->getUserPointer());
        return s;
    }

    static bool isTrigger(const btCollisionObject* o) {
        return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    }

    void collectContacts() {
        solidEntries.clear();
        trigCur.clear();
        collisionEvents.clear();
        triggerEvents.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (isTrigger(a) || isTrigger(b)) {
                for (int j = 0; j < points; ++j) {
                    const btManifoldPoint& pt = m->getContactPoint(j);
                    if (pt.getDistance() >= kTouchDistance) continue;
                    Collider* ca = colliderOf(a, pt.m_index0);
                    Collider* cb = colliderOf(b, pt.m_index1);
                    if (!ca || !cb || ca == cb) continue;
                    const PairKey key = makeKey(ca->id(), cb->id());
                    trigCur.push_back({key, key.lo == ca->id() ? ca : cb, key.lo == ca->id() ? cb : ca});
                }
                // Fresh points every step, so a zone that was left reports it at once.
                m->clearManifold();
                continue;
            }
            bool touching = false;
            for (int j = 0; j < points && !touching; ++j) touching = m->getContactPoint(j).getDistance() < kTouchDistance;
            if (touching) solidEntries.push_back({makeKey(sideOf(a).id(), sideOf(b).id()), i});
        }

        // Triggers: enter for new pairs, exit for pairs gone.
        std::sort(trigCur.begin(), trigCur.end(), [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
        trigCur.erase(std::unique(trigCur.begin(), trigCur.end(),
                                  [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                      trigCur.end());
        {
            size_t i = 0, j = 0;
            while (i < trigCur.size() || j < trigPrev.size()) {
                if (j == trigPrev.size() || (i < trigCur.size() && trigCur[i].key < trigPrev[j].key)) {
                    triggerEvents.push_back({trigCur[i].lo, trigCur[i].hi, true});
                    ++i;
                } else if (i == trigCur.size() || trigPrev[j].key < trigCur[i].key) {
                    triggerEvents.push_back({trigPrev[j].lo, trigPrev[j].hi, false});
                    ++j;
                } else {
                    ++i;
                    ++j;
                }
            }
        }
        trigPrev.swap(trigCur);

        // Solid contacts: enter for pairs that were not touching in the previous step.
        std::sort(solidEntries.begin(), solidEntries.end(), [](const SolidEntry& x, const SolidEntry& y) {
            return x.key < y.key || (x.key == y.key && x.manifold < y.manifold);
        });
        solidCur.clear();
        for (size_t i = 0; i < solidEntries.size();) {
            size_t end = i;
            while (end < solidEntries.size() && solidEntries[end].key == solidEntries[i].key) ++end;
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(solidEntries[i].manifold);
            Side lo = sideOf(m->getBody0()), hi = sideOf(m->getBody1());
            if (hi.id() < lo.id()) std::swap(lo, hi);
            solidCur.push_back({solidEntries[i].key, lo, hi});
            if (!containsKey(solidPrev, solidEntries[i].key)) addCollisionEvent(i, end);
            i = end;
        }
        // Bullet drops the points of two shapes that merely touch (no penetration) now and then;
        // a pair still within the touch distance is still in contact, not a new one next step.
        const size_t fresh = solidCur.size();
        for (const SolidPair& p : solidPrev)
            if (!std::binary_search(solidCur.begin(), solidCur.begin() + static_cast<std::ptrdiff_t>(fresh), p,
                                    byKey) &&
                stillTouching(p.lo, p.hi))
                solidCur.push_back(p);
        std::sort(solidCur.begin(), solidCur.end(), byKey);
        solidPrev.swap(solidCur);
    }

    static bool byKey(const SolidPair& x, const SolidPair& y) { return x.key < y.key; }
    static bool containsKey(const std::vector<SolidPair>& v, const PairKey& key) {
        return std::binary_search(v.begin(), v.end(), SolidPair{key, {}, {}}, byKey);
    }

    // The world box of each solid collider of a side.
    template <class F>
    static void forEachBox(const Side& s, F&& f) {
        if (s.body) {
            for (const Collider* c : s.body->solids_)
                f(c->worldShapePosition_, c->worldShapeRotation_, c->shapeHalfExtents());
        } else {
            f(s.collider->worldShapePosition_, s.collider->worldShapeRotation_, s.collider->shapeHalfExtents());
        }
    }

    static bool stillTouching(const Side& a, const Side& b) {
        const glm::vec3 grow(kTouchDistance * 0.5f);
        bool touching = false;
        forEachBox(a, [&](const glm::vec3& pa, const glm::quat& qa, const glm::vec3& ha) {
            forEachBox(b, [&](const glm::vec3& pb, const glm::quat& qb, const glm::vec3& hb) {
                if (!touching) touching = boxesOverlap(pa, qa, ha + grow, pb, qb, hb + grow);
            });
        });
        return touching;
    }

    void addCollisionEvent(size_t begin, size_t end) {
        const btPersistentManifold* first = dispatcher.getManifoldByIndexInternal(solidEntries[begin].manifold);
        Side sa = sideOf(first->getBody0());
        Side sb = sideOf(first->getBody1());
        if (sb.id() < sa.id()) std::swap(sa, sb);
        const glm::vec3 va = sa.velocity(), vb = sb.velocity();
        collisionEvents.push_back(CollisionEvent{sa, sb, Collision(sb.object(), nullptr, sb.body, vb - va),
                                                 Collision(sa.object(), nullptr, sa.body, va - vb)});
        CollisionEvent& ev = collisionEvents.back();
        Collider* otherOfA = nullptr;
        Collider* otherOfB = nullptr;
        for (size_t e = begin; e < end; ++e) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(solidEntries[e].manifold);
            const bool aIsBody0 = sideOf(m->getBody0()).id() == sa.id();
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() >= kTouchDistance) continue;
                Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
                Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
                const glm::vec3 n = toGlm(pt.m_normalWorldOnB);  // from body1 toward body0
                ContactPoint forA, forB;
                if (aIsBody0) {
                    forA = {toGlm(pt.getPositionWorldOnB()), n, pt.getDistance(), c0, c1};
                    forB = {toGlm(pt.getPositionWorldOnA()), -n, pt.getDistance(), c1, c0};
                } else {
                    forA = {toGlm(pt.getPositionWorldOnA()), -n, pt.getDistance(), c1, c0};
                    forB = {toGlm(pt.getPositionWorldOnB()), n, pt.getDistance(), c0, c1};
                }
                if (!otherOfA) otherOfA = forA.otherCollider;
                if (!otherOfB) otherOfB = forB.otherCollider;
                ev.forA.addContact(forA);
                ev.forB.addContact(forB);
            }
        }
        ev.forA = withCollider(ev.forA, otherOfA);
        ev.forB = withCollider(ev.forB, otherOfB);
    }

    static Collision withCollider(const Collision& c, Collider* collider) {
        Collision out(c.gameObject(), collider, c.rigidbody(), c.relativeVelocity());
        for (const ContactPoint& p : c.contacts()) out.addContact(p);
        return out;
    }

    // ----- hooks

    template <class F>
    static void deliver(GameObject& obj, F&& f) {
        for (size_t i = 0; i < obj.components().size(); ++i) {
            Component* c = obj.components()[i].get();
            if (c->destroyed() || !c->created() || !c->enabled() || !obj.activeInHierarchy()) continue;
            f(*c);
        }
    }

    // The objects a collider's trigger news goes to: its own, and its body's if different.
    template <class F>
    static void deliverToCollider(Collider& c, F&& f) {
        GameObject& own = c.gameObject();
        deliver(own, f);
        if (c.owner_ && &c.owner_->gameObject() != &own) deliver(c.owner_->gameObject(), f);
    }

    // Each side hears of a pair while it is itself still in the world, whatever the other side
    // did in its own hook: two cars that both leave on contact must both get to leave. The
    // other side's object and components are not freed before the frame ends.
    void dispatch() {
        for (CollisionEvent& ev : collisionEvents) {
            if (ev.a.alive()) deliver(ev.a.object(), [&](Component& c) { c.onCollisionEnter(ev.forA); });
            if (ev.b.alive()) deliver(ev.b.object(), [&](Component& c) { c.onCollisionEnter(ev.forB); });
        }
        for (int pass = 0; pass < 2; ++pass) {
            const bool enter = pass == 0;
            for (const TriggerEvent& ev : triggerEvents) {
                if (ev.enter != enter) continue;
                Collider& a = *ev.a;
                Collider& b = *ev.b;
                if (a.world_) {
                    if (enter) deliverToCollider(a, [&](Component& c) { c.onTriggerEnter(b); });
                    else deliverToCollider(a, [&](Component& c) { c.onTriggerExit(b); });
                }
                if (b.world_) {
                    if (enter) deliverToCollider(b, [&](Component& c) { c.onTriggerEnter(a); });
                    else deliverToCollider(b, [&](Component& c) { c.onTriggerExit(a); });
                }
            }
        }
        collisionEvents.clear();
        triggerEvents.clear();
    }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    if (g_cachedWorld == this) {
        g_cachedWorld = nullptr;
        g_cachedEngine = nullptr;
    }
    // Normally every component has left already; let go of any that have not.
    while (!impl_->colliders.empty()) removeCollider(*impl_->colliders.back());
    while (!impl_->bodies.empty()) removeBody(*impl_->bodies.back());
}

PhysicsWorld& PhysicsWorld::current() {
    Engine& e = Engine::current();
    if (g_cachedWorld && g_cachedEngine == &e) return *g_cachedWorld;
    PhysicsWorld& w = e.ensureSystem<PhysicsWorld>();
    g_cachedEngine = &e;
    g_cachedWorld = &w;
    return w;
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(toBt(g));
    for (Rigidbody* b : impl_->bodies) b->applyFlags();
}

void PhysicsWorld::sync() { impl_->sync(); }

void PhysicsWorld::physicsStep(float dt) {
    Impl& m = *impl_;
    m.sync();
    for (Rigidbody* b : m.bodies) {
        if (!b->inBullet_) continue;
        if (!b->kinematic_) {
            btRigidBody& body = *b->body_;
            body.setLinearVelocity(body.getLinearVelocity() / (1.0f + b->drag_ * dt));
            body.setAngularVelocity(body.getAngularVelocity() / (1.0f + b->angularDrag_ * dt));
        }
        b->preStepVelocity_ = toGlm(b->body_->getLinearVelocity());
    }
    m.world.stepSimulation(dt, 0, dt);
    ++steps_;
    // Bullet grows its tree of resting objects one insertion at a time, which leaves it deep
    // (the road pieces come in order); every ray walks it, so rebuild it balanced when it changed.
    btDbvt& fixed = m.broadphase.m_sets[1];
    if (fixed.m_leaves != m.balancedStaticLeaves) {
        fixed.optimizeTopDown();
        m.balancedStaticLeaves = fixed.m_leaves;
    }
    m.writeBack();
    m.collectContacts();
    m.dispatch();
}

void PhysicsWorld::sceneUnloaded() {
    impl_->collisionEvents.clear();
    impl_->triggerEvents.clear();
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) {
    Impl& m = *impl_;
    if (!(maxDistance >= 0.0f)) return false;
    m.sync();
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    const float reach = std::min(maxDistance, kLongestRay);
    const uint64_t layers = GameObject::layerChangeCount();
    for (size_t i = 0; i < Impl::kCachedRays; ++i) {
        if (m.rayCacheX[i] != origin.x) continue;  // one compact line to scan first
        const Impl::CachedRay& c = m.rayCache[i];
        if (c.origin != origin || c.direction != direction || c.version != m.queryVersion || c.layers != layers ||
            c.mask != layerMask || c.hitTriggers != hitTriggers)
            continue;
        // A hit within the new reach stays the nearest; a miss only answers a reach no longer.
        if (c.found && c.hit.distance <= reach) {
            copyHit(hit, c.hit);
            return true;
        }
        if (!c.found && reach <= c.reach) return false;
    }
    const float len = glm::length(direction);
    if (!(len > 0.0f) || std::isnan(origin.x + origin.y + origin.z)) return false;
    Impl::RayQuery q;
    q.origin = origin;
    q.dir = direction * (1.0f / len);
    for (int k = 0; k < 3; ++k) {
        q.invDir[k] = q.dir[k] == 0.0f ? kHugeInverse : 1.0f / q.dir[k];
        q.sign[k] = q.invDir[k] < 0.0f ? 1 : 0;
    }
    q.maxDistance = reach;
    q.prepare();
    q.mask = layerMask;
    q.hitTriggers = hitTriggers;
    // Static geometry first: its hit (the road) prunes most of the moving set.
    q.walk(m.broadphase.m_sets[1].m_root, m.rayStack);
    q.walk(m.broadphase.m_sets[0].m_root, m.rayStack);
    const size_t i = m.rayCacheNext;
    m.rayCacheNext = (i + 1) % Impl::kCachedRays;
    Impl::CachedRay& slot = m.rayCache[i];
    m.rayCacheX[i] = origin.x;
    slot.origin = origin;
    slot.direction = direction;
    slot.mask = layerMask;
    slot.hitTriggers = hitTriggers;
    slot.reach = reach;
    slot.version = m.queryVersion;
    slot.layers = layers;
    slot.found = q.hit.collider != nullptr;
    copyHit(slot.hit, q.hit);
    if (!slot.found) return false;
    copyHit(hit, q.hit);
    return true;
}

void PhysicsWorld::addBody(Rigidbody& body) {
    Impl& m = *impl_;
    if (body.world_ == this) return;
    body.world_ = this;
    body.shapeDirty_ = true;
    body.body_->clearForces();
    body.applyFlags();
    m.bodies.push_back(&body);
    body.transform().addWatch();
    m.topologyDirty = true;
    m.markSubtree(body);
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    Impl& m = *impl_;
    if (body.world_ != this) return;
    // Its colliders find their new place (an outer body, or static) at the next sync.
    while (!body.solids_.empty()) {
        Collider* c = body.solids_.back();
        m.unplace(*c);
        c->needsResolve_ = true;
    }
    while (!body.triggers_.empty()) {
        Collider* c = body.triggers_.back();
        m.unplace(*c);
        c->needsResolve_ = true;
    }
    m.removeFromBullet(body);
    body.body_->setCollisionShape(&m.placeholder);
    body.world_ = nullptr;
    body.transform().removeWatch();
    body.shapeDirty_ = true;
    m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), &body), m.bodies.end());
    m.purgePairs(body.id());
    m.topologyDirty = true;
}

void PhysicsWorld::bodyFlagsChanged(Rigidbody& body) {
    Impl& m = *impl_;
    if (body.world_ != this) return;
    const bool was = body.inBullet_;
    m.removeFromBullet(body);
    body.applyMassProps();
    body.applyFlags();
    if (was) m.addToBullet(body);
}

void PhysicsWorld::bodyShapeChanged(Rigidbody& body) {
    if (body.world_ != this) return;
    body.shapeDirty_ = true;
    impl_->topologyDirty = true;
}

void PhysicsWorld::addCollider(Collider& collider) {
    Impl& m = *impl_;
    if (collider.world_ == this) return;
    collider.world_ = this;
    collider.needsResolve_ = true;
    collider.placed_ = false;
    m.colliders.push_back(&collider);
    m.topologyDirty = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    Impl& m = *impl_;
    if (collider.world_ != this) return;
    m.unplace(collider);
    collider.world_ = nullptr;
    m.colliders.erase(std::remove(m.colliders.begin(), m.colliders.end(), &collider), m.colliders.end());
    m.purgePairs(collider.id());
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    Impl& m = *impl_;
    if (collider.world_ != this) return;
    const bool wasTrigger = collider.placedTrigger_;
    const bool hadPlace = collider.placed_;
    m.unplace(collider);
    collider.needsResolve_ = true;
    m.topologyDirty = true;
    // Turning into or out of a trigger starts its contacts afresh, without exit news.
    if (hadPlace && wasTrigger != collider.isTrigger_) m.purgePairs(collider.id());
}

}  // namespace engine
