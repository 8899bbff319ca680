#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/BulletBridge.h"

namespace engine {

class Collider;
class Rigidbody;

// What rays walk instead of Bullet's own broadphase trees: a tree of four-way nodes over a set
// of ray targets (a body's solids, or one collider with its own Bullet object), each boxed by
// the volume of its broadphase leaf, the very box Bullet's tree holds for it. Four child boxes
// are tested at once, and every slot carries the layers below it, so a ray skips whatever its
// mask cannot see. Engine-internal, for the physics world; rebuilt by it whenever boxes change.
class RayTree {
public:
    // A node's slot holds a child node (>= 0), a target (~index, < 0) or nothing (no layers).
    struct alignas(16) Node {
        float lo[3][4];  // per axis, the four slots' box minima
        float hi[3][4];
        uint32_t solidLayers[4];    // layer bits of the solid colliders below each slot
        uint32_t triggerLayers[4];  // and of the triggers
        int32_t slot[4];
    };
    struct Target {
        Collider* collider;  // null for a body: then its solids
        Rigidbody* body;
        const btDbvtProxy* proxy;  // where the box is read from
        uint64_t layers;
        // The box, x y z and a zero, so that it is read and compared four floats at a time.
        alignas(16) float lo[4];
        alignas(16) float hi[4];
    };

    // Layer bits of a collider as a target: a trigger's go to the high half.
    static uint64_t layersOf(uint32_t layerBit, bool trigger) {
        return trigger ? static_cast<uint64_t>(layerBit) << 32 : layerBit;
    }

    void clear() {
        targets_.clear();
        nodes_.clear();
        ++generation_;
        listChanged();
    }
    // Room for `n` targets and the nodes over them, so that building never allocates below that.
    void reserve(size_t n) {
        targets_.reserve(n);
        nodes_.reserve(n);
        order_.reserve(n);
        centres_.reserve(n);
    }
    void add(Collider* collider, Rigidbody* body, const btBroadphaseProxy* proxy, uint64_t layers);
    // Reads every target's box from its leaf again; true when one of them changed.
    bool readBoxes();
    // Builds the nodes over the targets and their boxes as read.
    void build();
    // Brings the nodes' boxes up to the targets' boxes as read, keeping the nodes as they are;
    // every so often builds them afresh instead, as targets that move apart leave a refitted
    // tree looser than a new one.
    void refit();

    bool empty() const { return nodes_.empty(); }
    uint64_t layers() const { return layers_; }
    const Node& node(int32_t i) const { return nodes_[static_cast<size_t>(i)]; }
    const Target& target(int32_t slot) const { return targets_[static_cast<size_t>(~slot)]; }
    size_t size() const { return targets_.size(); }
    // Bumped by clear(): a target slot kept from before names something else, or nothing.
    uint64_t generation() const { return generation_; }
    // Bumped by every change of targets or boxes (never 0): what is kept from the boxes as they
    // were holds while it stays the same.
    uint64_t version() const { return version_; }
    // The version when targets last joined or left (or too many boxes changed to list): what is
    // kept from before it is void.
    uint64_t listVersion() const { return listVersion_; }
    // The targets whose boxes changed since listVersion(), oldest first, each with the version
    // its change made.
    struct Change {
        uint64_t version;
        int32_t slot;
    };
    const Change* changes() const { return changes_; }
    int changeCount() const { return changeCount_; }

private:
    int32_t buildNode(size_t begin, size_t end);
    size_t split(size_t begin, size_t end);
    static constexpr int kRefitsPerBuild = 16;

    std::vector<Target> targets_;
    std::vector<Node> nodes_;
    std::vector<int32_t> order_;  // target indices, grouped while building
    // Each target's box centre, doubled (lo + hi), per axis: worked out once a build rather than
    // at every comparison of the splits.
    struct Centre {
        float c[3];
    };
    std::vector<Centre> centres_;
    uint64_t layers_ = 0;         // of all targets
    int refits_ = 0;              // since the last build
    uint64_t generation_ = 0;
    uint64_t version_ = 1;
    uint64_t listVersion_ = 1;
    static constexpr int kChangesKept = 32;
    Change changes_[kChangesKept];
    int changeCount_ = 0;
    void listChanged() {
        listVersion_ = ++version_;
        changeCount_ = 0;
    }
};

}  // namespace engine
