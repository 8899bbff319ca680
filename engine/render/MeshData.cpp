/*
 * Joins two vertex and index lists into one, shifting the appended indices past the vertices
 * already there.
 */
#include "engine/render/MeshData.h"

namespace engine {

void MeshData::append(const MeshData& other, const glm::vec4& tint) {
    const size_t base = vertices.size();
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (size_t i = base, n = vertices.size(); i < n; ++i) vertices[i].color *= tint;
    const auto offset = static_cast<uint32_t>(base);
    const size_t at = indices.size();
    indices.resize(at + other.indices.size());
    // With 4 vertices already present, an appended index 0 becomes 4.
    for (size_t i = 0, n = other.indices.size(); i < n; ++i) indices[at + i] = other.indices[i] + offset;
}

}  // namespace engine
