#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/DbvtBottomUp.h"
#include "engine/physics/PhysicsRayQuery.h"
#include "engine/physics/RayBins.h"
#include "engine/physics/RayCache.h"
#include "engine/physics/RayGrid.h"
#include "engine/physics/RayTree.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

// Rays of unlimited length stop here; Bullet's broadphase needs an end point.
constexpr float kLongestRay = 1e6f;


bool posesEqual(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
    return p0 == p1 && q0 == q1;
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

    // Bullet's world, less two things that change nothing for our bodies:
    // - its damping, two powers a body a step, multiplies by exactly one at damping 0, which every
    //   body of ours has (drag is ours, and none is made with Bullet's additional damping);
    // - before the collision detection it predicts every body's motion once more to make contacts
    //   ahead for continuous collision, which no body asks for; without it the pass leaves only
    //   each body's hit fraction reset.
    struct World : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void predictUnconstraintMotion(btScalar timeStep) override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                btRigidBody* body = m_nonStaticRigidBodies[i];
                if (body->isStaticOrKinematicObject()) continue;
                if (body->getLinearDamping() != 0.0f || body->getAngularDamping() != 0.0f) body->applyDamping(timeStep);
                body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
            }
        }
        void createPredictiveContacts(btScalar timeStep) override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
                if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.0f)
                    return btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            releasePredictiveContacts();
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
        }
    };

    explicit Impl(PhysicsWorld& owner) : self(owner) {
        world.setGravity(toBt(owner.gravity_));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        bodies.reserve(64);
        colliders.reserve(256);
        scratch.reserve(32);
        watched.reserve(128);
        rayStack.reserve(128);
        // Static objects sleep (see place) and only move when we move them.
        world.setForceUpdateAllAabbs(false);
    }

    // Bullet's default pools hold 4096 contact manifolds and pair algorithms, some 4 MB written
    // through at every world's start (each scene load); a run uses a few hundred, and past the
    // pool Bullet falls back to the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape placeholder{0.01f};  // the shape of a body without solid colliders
    SameBodyFilter filter;

    std::vector<Rigidbody*> bodies;     // in joining order
    std::vector<Collider*> colliders;   // in joining order
    bool topologyDirty = false;
    uint64_t lastEpoch = 0;
    uint64_t seenLayerChanges = 0;  // GameObject::layerChangeCount() when layer bits were last read

    ContactTracker contacts{dispatcher};
    RayCache rayCache;
    // What rays walk: static colliders, and everything that moves (bodies, their triggers).
    RayTree fixedRays;
    RayTree movingRays;
    // Short rays (the wheels') over the fixed colliders, each against the few boxes near it.
    RayGrid fixedGrid;
    RayBins movingBins;  // and over what moves, binned afresh each time it has moved
    bool rayTargetsDirty = true;  // something joined or left Bullet, or layers changed
    bool rayBoxesStale = true;    // Bullet may have changed a broadphase box
    std::vector<PhysicsRayQuery::Pending> rayStack;
    // The target of the last hit: rays come in bunches from one car, over the same road piece,
    // and a hit-or-not ray that hits it needs no walk.
    const RayTree* lastHitTree = nullptr;
    uint64_t lastHitGeneration = 0;
    int32_t lastHitSlot = 0;
    std::vector<Collider*> scratch;
    std::vector<Collider*> watched;  // static colliders and colliders on a body's child objects
    int balancedStaticLeaves = -1;  // leaf count of the static tree when last rebalanced
    DbvtBottomUp balancer;

    // ----- ray trees

    void updateAabb(btCollisionObject* o) {
        world.updateSingleAabb(o);
        rayBoxesStale = true;
    }

    // Brings the ray trees up to date with Bullet's broadphase: the same targets, in the same
    // boxes, as its leaves.
    void refreshRayTrees() {
        if (rayTargetsDirty) {
            fixedRays.clear();
            movingRays.clear();
            // As much room as the lists of what may join: the trees grow only when those do.
            fixedRays.reserve(colliders.capacity());
            movingRays.reserve(colliders.capacity() + bodies.capacity());
            for (Collider* c : colliders)
                if (c->objectInWorld_)
                    (c->owner_ ? movingRays : fixedRays)
                        .add(c, c->owner_, c->object_->getBroadphaseHandle(), RayTree::layersOf(c->layerBit_, c->isTrigger_));
            for (Rigidbody* b : bodies) {
                if (!b->inBullet_ || b->solids_.empty()) continue;
                uint64_t layers = 0;
                for (const Collider* c : b->solids_) layers |= RayTree::layersOf(c->layerBit_, false);
                movingRays.add(nullptr, b, b->body_->getBroadphaseHandle(), layers);
            }
            fixedRays.build();
            movingRays.build();
            rayTargetsDirty = rayBoxesStale = false;
            return;
        }
        if (!rayBoxesStale) return;
        // A static collider a script moves (the fuel can laid ahead) changes the fixed tree's
        // boxes as often as the cars change the moving one's: both are refitted, not built anew.
        if (fixedRays.readBoxes()) fixedRays.refit();
        if (movingRays.readBoxes()) movingRays.refit();
        rayBoxesStale = false;
    }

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
        rayCache.invalidate();
        c.worldShapePosition_ = pos;
        c.worldShapeRotation_ = rot;
        c.worldToShape_ = glm::mat3_cast(glm::conjugate(rot));
        c.unturned_ = c.worldToShape_ == glm::mat3(1.0f);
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
        if (c.objectInWorld_) updateAabb(c.object_.get());
    }

    void placeStatic(Collider& c, const glm::vec3& pos, const glm::quat& rot) {
        c.syncedPosition_ = pos;
        c.syncedRotation_ = rot;
        setWorldShape(c, pos + rot * c.localShapeOffset(), rot);
        c.object_->setWorldTransform(toBt(c.worldShapePosition_, c.worldShapeRotation_));
        c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
        if (c.objectInWorld_) updateAabb(c.object_.get());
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
        if (b.inBullet_) updateAabb(b.body_.get());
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
        rayTargetsDirty = true;
    }

    // Takes a collider out of Bullet (its owner's compound or its own object).
    void unplace(Collider& c) {
        if (!c.placed_) return;
        rayCache.invalidate();
        rayTargetsDirty = true;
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
        rayCache.invalidate();
        rayTargetsDirty = true;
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
        rayTargetsDirty = true;
    }

    void removeFromBullet(Rigidbody& b) {
        if (!b.inBullet_) return;
        world.removeRigidBody(b.body_.get());
        b.inBullet_ = false;
        rayTargetsDirty = true;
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
        updateAabb(b.body_.get());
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

    // ----- transforms

    // What sync would do anything about: rays and steps ask first, inline.
    bool syncDue() const {
        return topologyDirty || GameObject::layerChangeCount() != seenLayerChanges ||
               Transform::watchedChangeEpoch() > lastEpoch;
    }

    void sync() {
        resolve();
        if (GameObject::layerChangeCount() != seenLayerChanges) {
            seenLayerChanges = GameObject::layerChangeCount();
            for (Collider* c : colliders) c->layerBit_ = 1u << c->gameObject().layer();
            rayTargetsDirty = true;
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
            if (m->getNumContacts() == 0 || bullet::isTrigger(m->getBody0()) || bullet::isTrigger(m->getBody1()))
                continue;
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
                updateAabb(b->body_.get());
                b->pushed_ = false;
            }
            placeSolids(*b);
            for (Collider* c : b->triggers_) placeTrigger(*c, *b);
        }
        lastEpoch = Transform::changeEpoch();  // our own writes are not moves to follow
    }

};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    if (cachedWorld_ == this) {
        cachedWorld_ = nullptr;
        cachedEngine_ = nullptr;
    }
    // Normally every component has left already; let go of any that have not.
    while (!impl_->colliders.empty()) removeCollider(*impl_->colliders.back());
    while (!impl_->bodies.empty()) removeBody(*impl_->bodies.back());
}

PhysicsWorld& PhysicsWorld::lookUp(Engine& e) {
    PhysicsWorld& w = e.ensureSystem<PhysicsWorld>();
    cachedEngine_ = &e;
    cachedWorld_ = &w;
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
    m.rayBoxesStale = true;
    ++steps_;
    // Bullet grows its tree of resting objects one insertion at a time, which leaves it deep
    // (the road pieces come in order); rebuild it balanced when it changed. Its pair search
    // walks this tree, so the shape of it is part of what a run does.
    btDbvt& fixed = m.broadphase.m_sets[1];
    if (fixed.m_leaves != m.balancedStaticLeaves) {
        m.balancer.rebuild(fixed);
        m.balancedStaticLeaves = fixed.m_leaves;
    }
    m.writeBack();
    m.contacts.collect();
    m.contacts.dispatch();
}

void PhysicsWorld::sceneUnloaded() { impl_->contacts.dropNews(); }

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) {
    return cast(origin, direction, maxDistance, layerMask, &hit, triggers);
}

bool PhysicsWorld::raycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              uint32_t layerMask, QueryTriggerInteraction triggers) {
    return cast(origin, direction, maxDistance, layerMask, nullptr, triggers);
}

bool PhysicsWorld::cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                        RaycastHit* hit, QueryTriggerInteraction triggers) {
    Impl& m = *impl_;
    if (!(maxDistance >= 0.0f)) return false;
    if (m.syncDue()) m.sync();
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    const float reach = std::min(maxDistance, kLongestRay);
    const RayCache::Ray ray{origin, direction, RayCache::Ray::filterOf(layerMask, hitTriggers),
                            GameObject::layerChangeCount()};
    switch (m.rayCache.find(ray, reach, hit)) {
        case RayCache::Answer::Hit: return true;
        case RayCache::Answer::Miss: return false;
        case RayCache::Answer::Unknown: break;
    }
    const float len = glm::length(direction);
    if (!(len > 0.0f) || std::isnan(origin.x + origin.y + origin.z)) return false;
    const bool anyHit = hit == nullptr;
    const glm::vec3 unitDir = direction * (1.0f / len);
    PhysicsRayQuery q(origin, unitDir, reach, layerMask, hitTriggers, anyHit);
    m.refreshRayTrees();
    if (anyHit && m.lastHitTree && m.lastHitTree->generation() == m.lastHitGeneration &&
        q.tryTarget(*m.lastHitTree, m.lastHitSlot))
        return true;
    // A short ray, inside one column of ground, tests only what reaches into that column.
    int32_t ix = 0, iz = 0;
    const bool inColumn = RayGrid::segmentColumn(origin, unitDir, reach, ix, iz);
    // Static geometry first: its hit (the road) prunes most of what moves.
    if (q.sees(m.fixedRays)) {
        const RayGrid::Column* column = inColumn ? m.fixedGrid.column(m.fixedRays, ix, iz) : nullptr;
        if (column)
            q.tryEach(m.fixedRays, column->slots, column->count);
        else
            q.walk(m.fixedRays, m.rayStack);
    }
    if (!(anyHit && q.found()) && q.sees(m.movingRays)) {
        const RayGrid::Column* column = inColumn ? m.movingBins.column(m.movingRays, ix, iz) : nullptr;
        if (column)
            q.tryEach(m.movingRays, column->slots, column->count);
        else
            q.walk(m.movingRays, m.rayStack);
    }
    if (q.found()) {
        m.lastHitTree = q.hitTree();
        m.lastHitGeneration = q.hitTree()->generation();
        m.lastHitSlot = q.hitSlot();
    }
    if (anyHit) {
        // Any hit is not the nearest, so only a miss is worth keeping for rays that ask for a record.
        if (!q.found()) m.rayCache.store(ray, reach, q.hit());
        return q.found();
    }
    const RaycastHit& found = q.hit();
    m.rayCache.store(ray, reach, found);
    if (!found.collider) return false;
    *hit = found;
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
    m.contacts.forget(body.id());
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
    m.contacts.forget(collider.id());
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
    if (hadPlace && wasTrigger != collider.isTrigger_) m.contacts.forget(collider.id());
}

}  // namespace engine
