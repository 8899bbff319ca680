/*
 * Walks the index list one triangle at a time, growing the last cluster's box while it stays
 * within the limit and opening a new cluster otherwise.
 */
#include "engine/render/MeshClusters.h"

namespace engine {

std::vector<MeshClusters::Cluster> MeshClusters::cut(const Mesh& mesh, float size) {
    std::vector<Cluster> out;
    const std::vector<Mesh::Vertex>& v = mesh.vertices();
    const std::vector<uint32_t>& idx = mesh.indices();
    // Trailing indices that do not fill a triangle are left out: with 7 indices, t takes only 0
    // and 3.
    for (size_t t = 0; t + 3 <= idx.size(); t += 3) {
        glm::vec3 lo = v[idx[t]].position, hi = lo;
        for (size_t k = 1; k < 3; ++k) {
            lo = glm::min(lo, v[idx[t + k]].position);
            hi = glm::max(hi, v[idx[t + k]].position);
        }
        if (!out.empty()) {
            Cluster& c = out.back();
            const glm::vec3 joined = glm::max(c.hi, hi) - glm::min(c.lo, lo);
            if (joined.x <= size && joined.y <= size && joined.z <= size) {
                c.lo = glm::min(c.lo, lo);
                c.hi = glm::max(c.hi, hi);
                c.indexCount += 3;
                continue;
            }
        }
        out.push_back({static_cast<uint32_t>(t), 3, lo, hi});
    }
    return out;
}

}  // namespace engine
