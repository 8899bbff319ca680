#include "engine/render/MeshData.h"

namespace engine {

void MeshData::append(const MeshData& other, const glm::vec4& tint) {
    const auto base = static_cast<uint32_t>(vertices.size());
    for (Mesh::Vertex v : other.vertices) {
        v.color *= tint;
        vertices.push_back(v);
    }
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace engine
