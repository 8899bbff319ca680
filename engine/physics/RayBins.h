#pragma once

#include <cstdint>

#include "engine/physics/RayGrid.h"
#include "engine/physics/RayTree.h"

namespace engine {

// Short rays over a ray tree whose boxes all move every step (the bodies), in the columns of
// RayGrid: whenever the boxes change, every target is put at once into each column its box
// reaches, so that a ray staying inside one column tests only the targets there (none at all in
// a column no box reaches). Engine-internal, for the physics world.
class RayBins {
public:
    // The targets of column (ix, iz) (see RayGrid::segmentColumn), for the tree as it is now;
    // null when they could not be binned (too many, too wide).
    const RayGrid::Column* column(const RayTree& tree, int32_t ix, int32_t iz) {
        if (version_ != tree.version()) bin(tree);
        if (!usable_) return nullptr;
        const RayGrid::Column* c = find(ix, iz);
        if (!c) return &empty_;
        return c->count >= 0 ? c : nullptr;
    }

private:
    static constexpr int kColumns = 512;  // open addressing; a column is in use while its version is ours
    static constexpr int kProbes = 16;    // the longest search for a column
    static constexpr int kWidest = 3;     // columns a target's box may span along an axis

    void bin(const RayTree& tree);
    const RayGrid::Column* find(int32_t ix, int32_t iz) const;
    RayGrid::Column* findOrAdd(int32_t ix, int32_t iz);

    RayGrid::Column columns_[kColumns];
    uint64_t version_ = 0;  // of the tree when binned
    bool usable_ = false;
    RayGrid::Column empty_{0, 0, 0, 0, {}};
};

}  // namespace engine
