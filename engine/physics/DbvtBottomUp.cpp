#include "engine/physics/DbvtBottomUp.h"

#include <new>

namespace engine {

namespace {

// Bullet's measure of a box: volume plus edge lengths, in its order of operations.
float size(const btDbvtVolume& a, const btDbvtVolume& b) {
    btDbvtVolume m;
    Merge(a, b, m);
    const btVector3 e = m.Lengths();
    return e.x() * e.y() * e.z() + e.x() + e.y() + e.z();
}

// Bullet keeps one freed node for the next one it makes; the same here, so that a rebuild
// allocates exactly as Bullet's own does.
void release(btDbvt& tree, btDbvtNode* node) {
    btAlignedFree(tree.m_free);
    tree.m_free = node;
}

btDbvtNode* make(btDbvt& tree) {
    btDbvtNode* node = tree.m_free;
    if (node)
        tree.m_free = nullptr;
    else
        node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    return node;
}

}  // namespace

// Leaves left to right; the inner nodes go as they are passed.
void DbvtBottomUp::gather(btDbvt& tree, btDbvtNode* node) {
    if (node->isinternal()) {
        gather(tree, node->childs[0]);
        gather(tree, node->childs[1]);
        release(tree, node);
    } else {
        leaves_.push_back(node);
    }
}

void DbvtBottomUp::scanRow(int i, int count) {
    rowLeast_[i] = SIMD_INFINITY;
    rowAt_[i] = -1;
    const float* row = &cost(i, 0);
    for (int j = i + 1; j < count; ++j)
        if (row[j] < rowLeast_[i]) {
            rowLeast_[i] = row[j];
            rowAt_[i] = j;
        }
}

void DbvtBottomUp::rebuild(btDbvt& tree) {
    if (!tree.m_root) return;
    if (tree.m_leaves > kMostLeaves) return tree.optimizeTopDown(kMostLeaves);
    leaves_.clear();
    gather(tree, tree.m_root);
    int count = static_cast<int>(leaves_.size());
    costs_.resize(static_cast<size_t>(kMostLeaves) * kMostLeaves);
    rowLeast_.resize(kMostLeaves);
    rowAt_.resize(kMostLeaves);
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) cost(i, j) = size(leaves_[i]->volume, leaves_[j]->volume);
    for (int i = 0; i < count; ++i) scanRow(i, count);
    while (count > 1) {
        // The first smallest pair in Bullet's scan order (rows, then columns): the first row
        // holding the least of the rows' least, at that row's first.
        float least = SIMD_INFINITY;
        int a = -1, b = -1;
        for (int i = 0; i < count; ++i)
            if (rowLeast_[i] < least) {
                least = rowLeast_[i];
                a = i;
                b = rowAt_[i];
            }
        btDbvtNode* p = make(tree);
        p->parent = nullptr;
        p->childs[0] = leaves_[a];
        p->childs[1] = leaves_[b];
        Merge(leaves_[a]->volume, leaves_[b]->volume, p->volume);
        leaves_[a]->parent = p;
        leaves_[b]->parent = p;
        // Slot a holds the new node, slot b the last one, which leaves the table.
        const int last = count - 1;
        leaves_[a] = p;
        leaves_[b] = leaves_[last];
        if (b != last) {
            for (int k = 0; k < count; ++k) {
                if (k == b || k == last) continue;
                const float moved = k < last ? cost(k, last) : cost(last, k);
                if (k < b)
                    cost(k, b) = moved;
                else
                    cost(b, k) = moved;
            }
        }
        --count;
        for (int k = 0; k < count; ++k) {
            if (k < a)
                cost(k, a) = size(leaves_[k]->volume, leaves_[a]->volume);
            else if (k > a)
                cost(a, k) = size(leaves_[a]->volume, leaves_[k]->volume);
        }
        // Rows whose least was in a changed or vanished column are looked through again; the
        // others keep theirs unless a changed column now beats it.
        for (int k = 0; k < count; ++k) {
            if (k == a || k == b || rowAt_[k] == a || rowAt_[k] == b || rowAt_[k] == last) {
                scanRow(k, count);
                continue;
            }
            for (const int j : {a, b})
                if (k < j && j < count) {
                    const float v = cost(k, j);
                    if (v < rowLeast_[k] || (v == rowLeast_[k] && j < rowAt_[k])) {
                        rowLeast_[k] = v;
                        rowAt_[k] = j;
                    }
                }
        }
    }
    tree.m_root = leaves_[0];
}

}  // namespace engine
