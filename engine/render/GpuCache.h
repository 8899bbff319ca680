#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/SpareNodes.h"

namespace engine {

class Mesh;
class Texture;

// GPU copies of meshes and textures, made on first use and refreshed when their version moves
// on. Entries not used for a while are freed, so meshes and textures that died go too.
class GpuCache {
public:
    struct MeshBuffers {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };

    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    unsigned texture(const Texture& t);
    const MeshBuffers& mesh(const Mesh& m);
    // Called once a frame.
    void collect();

private:
    struct TextureEntry {
        unsigned name = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    using Textures = std::unordered_map<uint64_t, TextureEntry>;
    using Meshes = std::unordered_map<uint64_t, MeshBuffers>;
    Textures textures_;
    Meshes meshes_;
    // Entries freed kept for the next new ones: what leaves the view and comes back costs no heap.
    SpareNodes<Textures> spareTextures_;
    SpareNodes<Meshes> spareMeshes_;
    uint64_t frame_ = 0;
};

}  // namespace engine
