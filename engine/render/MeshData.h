#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// The faces of one material slot as a MeshBuilder collected them, in the mesh vertex layout.
struct MeshData {
    std::vector<Mesh::Vertex> vertices;
    std::vector<uint32_t> indices;

    bool empty() const { return indices.empty(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Another slot's faces after these, with their vertex colours multiplied by `tint`.
    void append(const MeshData& other, const glm::vec4& tint = glm::vec4(1.0f));
};

}  // namespace engine
