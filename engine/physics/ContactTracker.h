#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collision.h"

class btCollisionDispatcher;
class btCollisionObject;

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;

// Which pairs touch or overlap after a physics step, against the step before, and the hooks that
// follow: onCollisionEnter for solid pairs that start touching, onTriggerEnter / onTriggerExit for
// trigger pairs that start or stop overlapping. Pairs are kept ordered by component ids, so the
// news comes in the same order every run. Engine-internal, for the physics world.
class ContactTracker {
public:
    explicit ContactTracker(btCollisionDispatcher& dispatcher);

    // Reads the step's contact manifolds and works out the news. Trigger manifolds are emptied, so
    // a zone that was left shows at once.
    void collect();
    // Hands the news to the components of the objects named.
    void dispatch();
    // Forgets every pair with this component, so it leaves without exit news (it left the world,
    // or turned into or out of a trigger).
    void forget(uint64_t id);
    // Drops news not handed out yet (the scene it was about is gone).
    void dropNews();

private:
    struct PairKey {
        uint64_t lo;
        uint64_t hi;
        friend bool operator==(const PairKey&, const PairKey&) = default;
        friend bool operator<(const PairKey& a, const PairKey& b) { return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi; }
    };
    // One side of a solid contact: a body, or a static collider.
    struct Side {
        Rigidbody* body = nullptr;
        Collider* collider = nullptr;
        uint64_t id() const;
        GameObject& object() const;
        bool alive() const;
        glm::vec3 velocity() const;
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

    static PairKey makeKey(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
    static Collider* colliderOf(const btCollisionObject* o, int childIndex);
    static Side sideOf(const btCollisionObject* o);
    static bool byKey(const SolidPair& x, const SolidPair& y) { return x.key < y.key; }
    static bool containsKey(const std::vector<SolidPair>& v, const PairKey& key);
    template <class F>
    static void forEachBox(const Side& s, F&& f);
    static bool stillTouching(const Side& a, const Side& b);
    template <class F>
    static void deliverToCollider(Collider& c, F&& f);
    static Collision withCollider(const Collision& c, Collider* collider);
    void diffTriggers();
    void diffSolids();
    void addCollisionEvent(size_t begin, size_t end);

    btCollisionDispatcher& dispatcher_;
    std::vector<SolidEntry> solidEntries_;
    std::vector<SolidPair> solidPrev_, solidCur_;
    std::vector<TriggerPair> trigPrev_, trigCur_;
    std::vector<CollisionEvent> collisionEvents_;
    std::vector<TriggerEvent> triggerEvents_;
};

}  // namespace engine
