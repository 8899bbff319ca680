/*
 * Turns the contact manifolds Bullet leaves after a step into enter and exit news, then hands that
 * news to component hooks. collect() sorts manifolds into trigger pairs and solid pairs, and the
 * two diff functions compare them with the previous step's sorted lists, which are then replaced
 * by swapping. dispatch() walks the resulting events later and clears them. The lists and events
 * hold raw pointers to bodies and colliders, so forget() has to run before a component goes away
 * for good, and dropNews() discards events that must not be delivered.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::toGlm;

namespace {

// A pair of contact points closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

// Separating-axis test of two boxes (centre, rotation, half extents).
bool boxesOverlap(const glm::vec3& ca, const glm::quat& qa, const glm::vec3& ha, const glm::vec3& cb,
                  const glm::quat& qb, const glm::vec3& hb) {
    // The columns of A and B are the boxes' own axes in world space.
    const glm::mat3 A = glm::mat3_cast(qa), B = glm::mat3_cast(qb);
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // r[i][j] is the cosine between axis i of a and axis j of b. The small term added to
            // absR matters when two edges are nearly parallel: their cross product is then close
            // to zero, and rounding alone could make the edge test report a gap.
            r[i][j] = glm::dot(A[i], B[j]);
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    const glm::vec3 d = cb - ca;
    // The centre offset is expressed in a's axes, so the tests below need only t, r and the half
    // extents.
    const glm::vec3 t(glm::dot(d, A[0]), glm::dot(d, A[1]), glm::dot(d, A[2]));
    // Face axes of a: the boxes are apart if the centre distance exceeds both reaches added up.
    // Two aligned boxes of half extent 1 with centres 2.01 apart on x give 2.01 > 1 + 1, so they
    // are separate.
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(proj) > ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j]) return false;
    }
    // The nine remaining axes are cross products of an edge of a with an edge of b. They catch
    // boxes that pass each other edge to edge, which no face axis separates.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float lhs = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            const float rhs = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j] + hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (lhs > rhs) return false;
        }
    }
    // No axis separates the boxes, so they overlap; exactly touching counts too, since the tests
    // use a strict comparison.
    return true;
}

template <class F>
void deliver(GameObject& obj, F&& f) {
    // Walks by index and reads the size again each time, because a hook may add components and so
    // move the vector's storage.
    for (size_t i = 0; i < obj.components().size(); ++i) {
        Component* c = obj.components()[i].get();
        // Checked right before each call, since an earlier hook in the same loop may have
        // destroyed or disabled this component or deactivated the object.
        if (c->destroyed() || !c->created() || !c->enabled() || !obj.activeInHierarchy()) continue;
        f(*c);
    }
}

}  // namespace

// The world box of each solid collider of a side: a body's compound children, or the static
// collider itself.
template <class F>
void ContactTracker::forEachBox(const Side& s, F&& f) {
    if (s.body) {
        for (const Collider* c : s.body->solids_)
            f(c->worldShapePosition_, c->worldShapeRotation_, c->shapeHalfExtents());
    } else {
        f(s.collider->worldShapePosition_, s.collider->worldShapeRotation_, s.collider->shapeHalfExtents());
    }
}

// The objects a collider's trigger news goes to: its own, and its body's if different.
template <class F>
void ContactTracker::deliverToCollider(Collider& c, F&& f) {
    GameObject& own = c.gameObject();
    deliver(own, f);
    // The owner is read after the first delivery, so a change made by those hooks is respected.
    // The object comparison keeps a collider on the body's own object from being told twice.
    if (c.owner_ && &c.owner_->gameObject() != &own) deliver(c.owner_->gameObject(), f);
}

// A body takes precedence over a collider in all four functions, so a compound body counts as one
// side however many colliders it has.
uint64_t ContactTracker::Side::id() const { return body ? body->id() : collider->id(); }
GameObject& ContactTracker::Side::object() const { return body ? body->gameObject() : collider->gameObject(); }
bool ContactTracker::Side::alive() const { return body ? body->world_ != nullptr : collider->world_ != nullptr; }
// A static collider has no velocity. A body gives the one saved before the step, since the solver
// has already changed the current one by the time contacts are read.
glm::vec3 ContactTracker::Side::velocity() const { return body ? body->preStepVelocity_ : glm::vec3(0.0f); }

ContactTracker::ContactTracker(btCollisionDispatcher& dispatcher) : dispatcher_(dispatcher) {
    // Starting capacities, not limits; clearing and swapping keep the storage, so later steps
    // seldom allocate.
    solidEntries_.reserve(256);
    solidPrev_.reserve(256);
    solidCur_.reserve(256);
    trigPrev_.reserve(128);
    trigCur_.reserve(128);
    triggerEvents_.reserve(64);
    collisionEvents_.reserve(16);
}

Collider* ContactTracker::colliderOf(const btCollisionObject* o, int childIndex) {
    // The user index tells what the user pointer holds: a Rigidbody under kBodyTag, otherwise a
    // Collider. Casting without this test would misread the object.
    if (o->getUserIndex() == bullet::kBodyTag) {
        const auto* b = static_cast<const Rigidbody*>(o->getUserPointer());
        if (b->solids_.empty()) return nullptr;
        // The child index of the compound shape is used directly as an index into solids_, so both
        // must keep the same order. An index out of range, such as the -1 Bullet gives for a shape
        // without children, falls back to the first collider.
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->solids_.size()) return b->solids_[childIndex];
        return b->solids_.front();
    }
    return static_cast<Collider*>(o->getUserPointer());
}

ContactTracker::Side ContactTracker::sideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == bullet::kBodyTag) s.body = static_cast<Rigidbody*>(o->getUserPointer());
    else s.collider = static_cast<Collider*>(o->getUserPointer());
    return s;
}

bool ContactTracker::containsKey(const std::vector<SolidPair>& v, const PairKey& key) {
    // Needs v sorted by key. The probe's sides can stay empty because byKey compares keys only.
    return std::binary_search(v.begin(), v.end(), SolidPair{key, {}, {}}, byKey);
}

void ContactTracker::collect() {
    // News from an earlier step that was not dispatched is lost here.
    solidEntries_.clear();
    trigCur_.clear();
    collisionEvents_.clear();
    triggerEvents_.clear();
    const int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // Trigger pairs are keyed by collider and solid pairs by side. A body with two colliders
        // in one zone therefore makes two trigger pairs, while the same body resting on a floor
        // makes one solid pair.
        if (bullet::isTrigger(a) || bullet::isTrigger(b)) {
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                // Bullet also keeps points for shapes that are near but still apart, so having a
                // point is not enough.
                if (pt.getDistance() >= kTouchDistance) continue;
                Collider* ca = colliderOf(a, pt.m_index0);
                Collider* cb = colliderOf(b, pt.m_index1);
                if (!ca || !cb || ca == cb) continue;
                const PairKey key = makeKey(ca->id(), cb->id());
                // lo and hi follow the order of the key, so the same pair looks the same whichever
                // body Bullet lists first. Several points may push the same pair; diffTriggers()
                // removes the repeats.
                trigCur_.push_back({key, key.lo == ca->id() ? ca : cb, key.lo == ca->id() ? cb : ca});
            }
            // Fresh points every step, so a zone that was left reports it at once.
            m->clearManifold();
            continue;
        }
        bool touching = false;
        for (int j = 0; j < points && !touching; ++j) touching = m->getContactPoint(j).getDistance() < kTouchDistance;
        // Only the manifold's index is stored. It is valid just until the dispatcher's list
        // changes, so diffSolids() has to use it within this same call.
        if (touching) solidEntries_.push_back({makeKey(sideOf(a).id(), sideOf(b).id()), i});
    }
    diffTriggers();
    diffSolids();
}

// Enter for new pairs, exit for pairs gone.
void ContactTracker::diffTriggers() {
    // Sorting puts repeats side by side for unique() and gives the order the merge below relies
    // on.
    std::sort(trigCur_.begin(), trigCur_.end(), [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
    trigCur_.erase(std::unique(trigCur_.begin(), trigCur_.end(),
                               [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                   trigCur_.end());
    size_t i = 0, j = 0;
    // Merges two sorted lists. With previous pairs 1-5, 2-3 and current pairs 1-5, 2-4, the shared
    // 1-5 is skipped, 2-3 gives an exit and 2-4 an enter. The end-of-list checks come first in
    // each condition, so neither list is read past its end.
    while (i < trigCur_.size() || j < trigPrev_.size()) {
        if (j == trigPrev_.size() || (i < trigCur_.size() && trigCur_[i].key < trigPrev_[j].key)) {
            triggerEvents_.push_back({trigCur_[i].lo, trigCur_[i].hi, true});
            ++i;
        } else if (i == trigCur_.size() || trigPrev_[j].key < trigCur_[i].key) {
            triggerEvents_.push_back({trigPrev_[j].lo, trigPrev_[j].hi, false});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    trigPrev_.swap(trigCur_);
}

// Enter for pairs that were not touching in the previous step.
void ContactTracker::diffSolids() {
    // Groups the manifolds of one pair together; the manifold index breaks ties so that the
    // contact order is fixed.
    std::sort(solidEntries_.begin(), solidEntries_.end(), [](const SolidEntry& x, const SolidEntry& y) {
        return x.key < y.key || (x.key == y.key && x.manifold < y.manifold);
    });
    solidCur_.clear();
    for (size_t i = 0; i < solidEntries_.size();) {
        size_t end = i;
        while (end < solidEntries_.size() && solidEntries_[end].key == solidEntries_[i].key) ++end;
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(solidEntries_[i].manifold);
        Side lo = sideOf(m->getBody0()), hi = sideOf(m->getBody1());
        // Matches the sides to key.lo and key.hi, as Bullet may list the bodies either way round.
        if (hi.id() < lo.id()) std::swap(lo, hi);
        solidCur_.push_back({solidEntries_[i].key, lo, hi});
        // solidPrev_ still holds the last step's pairs here; it is replaced only at the end.
        if (!containsKey(solidPrev_, solidEntries_[i].key)) addCollisionEvent(i, end);
        i = end;
    }
    // Bullet drops the points of two shapes that merely touch (no penetration) now and then; a
    // pair still within the touch distance is still in contact, not a new one next step.
    const size_t fresh = solidCur_.size();
    // Only the first fresh entries are searched, because pairs appended by this loop are not in
    // sorted order. A carried pair raises no event and is tested again next step.
    for (const SolidPair& p : solidPrev_)
        if (!std::binary_search(solidCur_.begin(), solidCur_.begin() + static_cast<std::ptrdiff_t>(fresh), p, byKey) &&
            stillTouching(p.lo, p.hi))
            solidCur_.push_back(p);
    // Restores the order that the next step's binary searches need.
    std::sort(solidCur_.begin(), solidCur_.end(), byKey);
    solidPrev_.swap(solidCur_);
}

bool ContactTracker::stillTouching(const Side& a, const Side& b) {
    // Each box grows by half the touch distance, 0.005, so facing sides 0.009 apart still count
    // and sides 0.012 apart do not.
    const glm::vec3 grow(kTouchDistance * 0.5f);
    bool touching = false;
    forEachBox(a, [&](const glm::vec3& pa, const glm::quat& qa, const glm::vec3& ha) {
        forEachBox(b, [&](const glm::vec3& pb, const glm::quat& qb, const glm::vec3& hb) {
            // forEachBox() cannot be stopped early, so the flag skips the remaining tests after a
            // hit.
            if (!touching) touching = boxesOverlap(pa, qa, ha + grow, pb, qb, hb + grow);
        });
    });
    return touching;
}

void ContactTracker::addCollisionEvent(size_t begin, size_t end) {
    const btPersistentManifold* first = dispatcher_.getManifoldByIndexInternal(solidEntries_[begin].manifold);
    Side sa = sideOf(first->getBody0());
    Side sb = sideOf(first->getBody1());
    // The same order as in the stored pair: a is the side with the lower id.
    if (sb.id() < sa.id()) std::swap(sa, sb);
    const glm::vec3 va = sa.velocity(), vb = sb.velocity();
    // Each side gets the other's velocity minus its own: with a moving at 3 and b at -1 along x, a
    // is told -4 and b 4. The collider stays null until the points below have been read.
    collisionEvents_.push_back(CollisionEvent{sa, sb, Collision(sb.object(), nullptr, sb.body, vb - va),
                                              Collision(sa.object(), nullptr, sa.body, va - vb)});
    CollisionEvent& ev = collisionEvents_.back();
    Collider* otherOfA = nullptr;
    Collider* otherOfB = nullptr;
    for (size_t e = begin; e < end; ++e) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(solidEntries_[e].manifold);
        // Decided per manifold, since two manifolds of one pair may list the bodies in opposite
        // order.
        const bool aIsBody0 = sideOf(m->getBody0()).id() == sa.id();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() >= kTouchDistance) continue;
            Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
            const glm::vec3 n = toGlm(pt.m_normalWorldOnB);  // from body1 toward body0
            ContactPoint forA, forB;
            if (aIsBody0) {
                // The receiver gets the point on the other side's surface and a normal toward
                // itself. Body0 takes the normal as it is and body1 takes it negated.
                forA = {toGlm(pt.getPositionWorldOnB()), n, pt.getDistance(), c0, c1};
                forB = {toGlm(pt.getPositionWorldOnA()), -n, pt.getDistance(), c1, c0};
            } else {
                forA = {toGlm(pt.getPositionWorldOnA()), -n, pt.getDistance(), c1, c0};
                forB = {toGlm(pt.getPositionWorldOnB()), n, pt.getDistance(), c0, c1};
            }
            // Taken from the first touching point, so it agrees with the first contact in the
            // list.
            if (!otherOfA) otherOfA = forA.otherCollider;
            if (!otherOfB) otherOfB = forB.otherCollider;
            ev.forA.addContact(forA);
            ev.forB.addContact(forB);
        }
    }
    // Collision has no setter for its collider, so a copy is built with it filled in.
    ev.forA = withCollider(ev.forA, otherOfA);
    ev.forB = withCollider(ev.forB, otherOfB);
}

Collision ContactTracker::withCollider(const Collision& c, Collider* collider) {
    Collision out(c.gameObject(), collider, c.rigidbody(), c.relativeVelocity());
    for (const ContactPoint& p : c.contacts()) out.addContact(p);
    return out;
}

// Each side hears of a pair while it is itself still in the world, whatever the other side did in
// its own hook: two cars that both leave on contact must both get to leave. The other side's
// object and components are not freed before the frame ends.
void ContactTracker::dispatch() {
    // The loops hold references into the event lists, so a hook must not cause collect() or
    // dropNews() to run meanwhile.
    for (CollisionEvent& ev : collisionEvents_) {
        if (ev.a.alive()) deliver(ev.a.object(), [&](Component& c) { c.onCollisionEnter(ev.forA); });
        if (ev.b.alive()) deliver(ev.b.object(), [&](Component& c) { c.onCollisionEnter(ev.forB); });
    }
    // All enters go out before any exit. A component counting zones while it moves from one to the
    // next goes 1, 2, 1 and never sees 0 in between.
    for (int pass = 0; pass < 2; ++pass) {
        const bool enter = pass == 0;
        for (const TriggerEvent& ev : triggerEvents_) {
            if (ev.enter != enter) continue;
            Collider& a = *ev.a;
            Collider& b = *ev.b;
            // A null world_ means the collider has left, perhaps in a hook that ran earlier in
            // this loop.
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
    dropNews();
}

void ContactTracker::forget(uint64_t id) {
    // Solid keys hold the id of a body or static collider, trigger keys that of a collider, so
    // both lists are searched. A forgotten pair that touches again later counts as new. Events
    // already waiting are left alone.
    solidPrev_.erase(std::remove_if(solidPrev_.begin(), solidPrev_.end(),
                                    [id](const SolidPair& p) { return p.key.lo == id || p.key.hi == id; }),
                     solidPrev_.end());
    trigPrev_.erase(std::remove_if(trigPrev_.begin(), trigPrev_.end(),
                                   [id](const TriggerPair& p) { return p.key.lo == id || p.key.hi == id; }),
                    trigPrev_.end());
}

void ContactTracker::dropNews() {
    // The previous-step lists stay, so pairs still in contact do not enter a second time.
    collisionEvents_.clear();
    triggerEvents_.clear();
}

}  // namespace engine
