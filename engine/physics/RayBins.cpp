/*
 * Spreads a tree's targets over a hash table of ground columns, so that a short ray tests only
 * those near it. The header's column() calls bin when the tree's version differs, then find. Each
 * rebuild stamps the columns it takes with that version, so older ones count as free and the table
 * needs no clearing.
 */
#include "engine/physics/RayBins.h"

namespace engine {

const RayGrid::Column* RayBins::find(int32_t ix, int32_t iz) const {
    const uint32_t h = RayGrid::hash(ix, iz);
    for (int k = 0; k < kProbes; ++k) {
        const RayGrid::Column& c = columns_[(h + static_cast<uint32_t>(k)) & (kColumns - 1)];
        // findOrAdd takes the first stale column on this same path, so meeting one proves (ix, iz)
        // was not added.
        if (c.version != version_) return nullptr;
        if (c.ix == ix && c.iz == iz) return &c;
    }
    return nullptr;
}

RayGrid::Column* RayBins::findOrAdd(int32_t ix, int32_t iz) {
    const uint32_t h = RayGrid::hash(ix, iz);
    for (int k = 0; k < kProbes; ++k) {
        RayGrid::Column& c = columns_[(h + static_cast<uint32_t>(k)) & (kColumns - 1)];
        if (c.version != version_) {
            c.ix = ix;
            c.iz = iz;
            c.version = version_;
            c.count = 0;
            return &c;
        }
        if (c.ix == ix && c.iz == iz) return &c;
    }
    return nullptr;
}

void RayBins::bin(const RayTree& tree) {
    // Set before any early return: a tree that cannot be binned is not tried again until its
    // version changes.
    version_ = tree.version();
    usable_ = false;
    const float scale = 1.0f / RayGrid::kSide;
    for (size_t i = 0; i < tree.size(); ++i) {
        const int32_t slot = ~static_cast<int32_t>(i);
        const RayTree::Target& t = tree.target(slot);
        // The columns whose sides, widened by the pad, the box reaches; a box with a NaN in it,
        // or far out, leaves every ray to the walk.
        const float x0 = (t.lo[0] - RayGrid::kPad) * scale, x1 = (t.hi[0] + RayGrid::kPad) * scale;
        const float z0 = (t.lo[2] - RayGrid::kPad) * scale, z1 = (t.hi[2] + RayGrid::kPad) * scale;
        if (!(x0 > -1e6f && x1 < 1e6f && z0 > -1e6f && z1 < 1e6f)) return;
        // A box from x 7 to 9 widens to 6.5 to 9.5, which scales to 0.81 and 1.19: columns 0 and
        // 1.
        const int32_t ix0 = RayGrid::floorOf(x0), ix1 = RayGrid::floorOf(x1);
        const int32_t iz0 = RayGrid::floorOf(z0), iz1 = RayGrid::floorOf(z1);
        if (ix1 - ix0 >= kWidest || iz1 - iz0 >= kWidest) return;
        for (int32_t ix = ix0; ix <= ix1; ++ix)
            for (int32_t iz = iz0; iz <= iz1; ++iz) {
                RayGrid::Column* c = findOrAdd(ix, iz);
                if (!c) return;
                if (c->count < 0) continue;
                if (c->count == RayGrid::kMaxTargets) {
                    // Gives up this column alone: column() answers null for it, the others stay
                    // usable.
                    c->count = -1;
                    continue;
                }
                c->slots[c->count++] = slot;
            }
    }
    usable_ = true;
}

}  // namespace engine
