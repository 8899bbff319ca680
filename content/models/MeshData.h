#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace content {

// Flat-shaded triangles of one material: each face has its own vertices and normal.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;

    bool empty() const { return indices.empty(); }
    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace content
