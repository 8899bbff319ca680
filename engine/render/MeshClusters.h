#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// A big mesh's triangles cut, in their own order, into runs that each stay within a small box.
// Drawn run by run, each run is shaded with only the lights that reach its box; the triangles
// still go to the rasteriser in the mesh's order, so the picture is the one a single draw makes.
class MeshClusters {
public:
    struct Cluster {
        uint32_t firstIndex = 0, indexCount = 0;
        glm::vec3 lo{0.0f}, hi{0.0f};  // in the mesh's frame
    };

    // Runs no wider than `size` along any axis, unless one triangle alone is wider. A mesh that
    // fits in one run gives one.
    static std::vector<Cluster> cut(const Mesh& mesh, float size);
};

}  // namespace engine
