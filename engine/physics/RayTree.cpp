#include "engine/physics/RayTree.h"

#include <algorithm>
#include <numeric>

#include <immintrin.h>

namespace engine {

namespace {

// A box read from its leaf, x y z with the fourth lane zeroed (Bullet leaves it unset).
__m128 xyz(const btVector3& v) {
    return _mm_and_ps(_mm_loadu_ps(v.m_floats), _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
}

bool readBox(RayTree::Target& t) {
    const btDbvtVolume& v = t.proxy->leaf->volume;
    const __m128 lo = xyz(v.Mins());
    const __m128 hi = xyz(v.Maxs());
    // Not equal, as != has it: a NaN counts as a change.
    const __m128 changed = _mm_or_ps(_mm_cmpneq_ps(lo, _mm_load_ps(t.lo)), _mm_cmpneq_ps(hi, _mm_load_ps(t.hi)));
    _mm_store_ps(t.lo, lo);
    _mm_store_ps(t.hi, hi);
    return _mm_movemask_ps(changed) != 0;
}

}  // namespace

void RayTree::add(Collider* collider, Rigidbody* body, const btBroadphaseProxy* proxy, uint64_t layers) {
    Target t{collider, body, static_cast<const btDbvtProxy*>(proxy), layers, {0.0f, 0.0f, 0.0f, 0.0f},
             {0.0f, 0.0f, 0.0f, 0.0f}};
    readBox(t);
    targets_.push_back(t);
    listChanged();
}

bool RayTree::readBoxes() {
    bool changed = false;
    const uint64_t next = version_ + 1;
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (!readBox(targets_[i])) continue;
        changed = true;
        if (changeCount_ < kChangesKept) changes_[changeCount_++] = {next, ~static_cast<int32_t>(i)};
        else listVersion_ = next;  // more than can be listed: as if all changed
    }
    if (!changed) return false;
    version_ = next;
    if (listVersion_ == next) changeCount_ = 0;
    return true;
}

void RayTree::refit() {
    if (nodes_.empty() || ++refits_ >= kRefitsPerBuild) return build();
    // Children come after their parents in the list: walking it backwards, each child node's
    // slots are up to date before its parent's slot reads them.
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        for (int g = 0; g < 4; ++g) {
            const int32_t slot = n.slot[g];
            if (!(n.solidLayers[g] | n.triggerLayers[g])) continue;  // nothing there
            if (slot < 0) {
                const Target& t = targets_[static_cast<size_t>(~slot)];
                for (int k = 0; k < 3; ++k) {
                    n.lo[k][g] = t.lo[k];
                    n.hi[k][g] = t.hi[k];
                }
                continue;
            }
            const Node& child = nodes_[static_cast<size_t>(slot)];
            for (int k = 0; k < 3; ++k) {
                float lo = 1e30f, hi = -1e30f;
                for (int c = 0; c < 4; ++c)
                    if (child.solidLayers[c] | child.triggerLayers[c]) {
                        lo = std::min(lo, child.lo[k][c]);
                        hi = std::max(hi, child.hi[k][c]);
                    }
                n.lo[k][g] = lo;
                n.hi[k][g] = hi;
            }
        }
    }
}

void RayTree::build() {
    refits_ = 0;
    nodes_.clear();
    layers_ = 0;
    if (targets_.empty()) return;
    order_.resize(targets_.size());
    std::iota(order_.begin(), order_.end(), 0);
    centres_.resize(targets_.size());
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Target& t = targets_[i];
        layers_ |= t.layers;
        for (int k = 0; k < 3; ++k) centres_[i].c[k] = t.lo[k] + t.hi[k];
    }
    nodes_.reserve(targets_.size());
    buildNode(0, targets_.size());
}

// Halves a range of at least two targets at the median of their centres along the axis where
// the centres spread most.
size_t RayTree::split(size_t begin, size_t end) {
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (size_t i = begin; i < end; ++i) {
        const Centre& centre = centres_[static_cast<size_t>(order_[i])];
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], centre.c[k]);
            hi[k] = std::max(hi[k], centre.c[k]);
        }
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
    const size_t mid = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + static_cast<std::ptrdiff_t>(begin), order_.begin() + static_cast<std::ptrdiff_t>(mid),
                     order_.begin() + static_cast<std::ptrdiff_t>(end), [&](int32_t a, int32_t b) {
                         const float ca = centres_[static_cast<size_t>(a)].c[axis];
                         const float cb = centres_[static_cast<size_t>(b)].c[axis];
                         return ca < cb || (ca == cb && a < b);
                     });
    return mid;
}

// A node over order_[begin, end): up to four groups, each a single target or a child node.
int32_t RayTree::buildNode(size_t begin, size_t end) {
    size_t cuts[5];
    int groups = 0;
    const size_t n = end - begin;
    if (n <= 4) {
        for (size_t i = 0; i <= n; ++i) cuts[i] = begin + i;
        groups = static_cast<int>(n);
    } else {
        const size_t mid = split(begin, end);
        cuts[0] = begin;
        cuts[1] = split(begin, mid);
        cuts[2] = mid;
        cuts[3] = split(mid, end);
        cuts[4] = end;
        groups = 4;
    }
    const auto index = static_cast<int32_t>(nodes_.size());
    nodes_.emplace_back();
    for (int g = 0; g < 4; ++g) {
        alignas(16) float lo[4] = {0.0f, 0.0f, 0.0f, 0.0f}, hi[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        uint64_t layers = 0;
        int32_t slot = 0;
        if (g < groups) {
            // Four lanes at once, each as std::min(lo, t.lo) and std::max(hi, t.hi) would pick.
            __m128 lo4 = _mm_set1_ps(1e30f), hi4 = _mm_set1_ps(-1e30f);
            for (size_t i = cuts[g]; i < cuts[g + 1]; ++i) {
                const Target& t = targets_[static_cast<size_t>(order_[i])];
                lo4 = _mm_min_ps(_mm_load_ps(t.lo), lo4);
                hi4 = _mm_max_ps(_mm_load_ps(t.hi), hi4);
                layers |= t.layers;
            }
            _mm_store_ps(lo, lo4);
            _mm_store_ps(hi, hi4);
            // Children are made after this node's slots are read: making them grows the list.
            slot = cuts[g + 1] - cuts[g] == 1 ? ~order_[cuts[g]] : buildNode(cuts[g], cuts[g + 1]);
        }
        Node& node = nodes_[static_cast<size_t>(index)];
        for (int k = 0; k < 3; ++k) {
            node.lo[k][g] = lo[k];
            node.hi[k][g] = hi[k];
        }
        node.solidLayers[g] = static_cast<uint32_t>(layers);
        node.triggerLayers[g] = static_cast<uint32_t>(layers >> 32);
        node.slot[g] = slot;
    }
    return index;
}

}  // namespace engine
