#pragma once

#include <cstdint>
#include <unordered_map>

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
    std::unordered_map<uint64_t, TextureEntry> textures_;
    std::unordered_map<uint64_t, MeshBuffers> meshes_;
    uint64_t frame_ = 0;
};

}  // namespace engine
