/*
 * Keeps a column's list of targets in step with the tree, either by testing each box afresh or by
 * replaying recent changes. column() picks update only when the column already holds (ix, iz), is
 * not marked overfull, and is no older than the tree's listVersion().
 */
#include "engine/physics/RayGrid.h"

namespace engine {

bool RayGrid::reaches(const RayTree::Target& t, int32_t ix, int32_t iz) {
    const float x0 = static_cast<float>(ix) * kSide - kPad, x1 = static_cast<float>(ix + 1) * kSide + kPad;
    const float z0 = static_cast<float>(iz) * kSide - kPad, z1 = static_cast<float>(iz + 1) * kSide + kPad;
    // Written so that a box with a NaN in it is kept, as the walk may enter it.
    return !(t.lo[0] > x1 || t.hi[0] < x0 || t.lo[2] > z1 || t.hi[2] < z0);
}

void RayGrid::fill(Column& c, const RayTree& tree, int32_t ix, int32_t iz) {
    c.ix = ix;
    c.iz = iz;
    c.version = tree.version();
    c.count = 0;
    for (size_t i = 0; i < tree.size(); ++i) {
        const int32_t slot = ~static_cast<int32_t>(i);
        if (!reaches(tree.target(slot), ix, iz)) continue;
        if (c.count == kMaxTargets) {
            c.count = -1;
            return;
        }
        c.slots[c.count++] = slot;
    }
}

void RayGrid::update(Column& c, const RayTree& tree) {
    const RayTree::Change* changes = tree.changes();
    // Newest first, stopping at changes the column has already seen; a slot listed twice does no
    // harm, as its present box is tested each time.
    for (int k = tree.changeCount(); k-- > 0 && changes[k].version > c.version;) {
        const int32_t slot = changes[k].slot;
        int at = 0;
        while (at < c.count && c.slots[at] != slot) ++at;
        const bool kept = at < c.count;
        if (reaches(tree.target(slot), c.ix, c.iz)) {
            if (kept) continue;
            // A kept target further down the list may have left, so a fresh scan decides whether
            // the column is really overfull.
            if (c.count == kMaxTargets) return fill(c, tree, c.ix, c.iz);
            c.slots[c.count++] = slot;
        } else if (kept) {
            c.slots[at] = c.slots[--c.count];
        }
    }
    c.version = tree.version();
}

}  // namespace engine
