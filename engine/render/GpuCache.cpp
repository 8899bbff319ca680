/*
 * Uploads meshes and textures when they are first asked for and hands back their GL names. Entries
 * are keyed by serial number, and a stored version that differs from the object's triggers a new
 * upload into the same GL name. Each request stamps the entry with the current frame, and
 * collect() advances that frame and frees what has gone unstamped too long. All of it, the
 * destructor included, needs the GL context current.
 */
#include "engine/render/GpuCache.h"

#include <cstddef>

#include <epoxy/gl.h>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Counted in calls of collect(), not in seconds.
constexpr uint64_t kKeepFrames = 300;
}

GpuCache::~GpuCache() {
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.name);
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
}

unsigned GpuCache::texture(const Texture& t) {
    bool made = false;
    TextureEntry& e = spareTextures_.find(textures_, t.serial(), made);
    // A new entry may sit in a reused node, so old names and versions are cleared before they can
    // pass for a valid upload.
    if (made) e = TextureEntry{};
    e.lastUsed = frame_;
    // This path binds nothing, while an upload leaves the texture bound, so callers must bind the
    // returned name themselves.
    if (e.name && e.version == t.version()) return e.name;
    if (!e.name) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes and the picture would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.format() == Texture::Format::Coverage) {
        // One channel, read by the shaders as white with it for alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE, t.pixels().data());
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    }
    // Filter, wrap and mipmaps are read only during an upload, so changing them takes effect once
    // the version moves on.
    const GLint mag = t.filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (t.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = t.filter == Texture::Filter::Nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = t.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = t.version();
    return e.name;
}

// The reference points into the map, whose nodes stay put when others are added; it holds until
// collect() frees the entry.
const GpuCache::MeshBuffers& GpuCache::mesh(const Mesh& m) {
    bool made = false;
    MeshBuffers& b = spareMeshes_.find(meshes_, m.serial(), made);
    if (made) b = MeshBuffers{};
    b.lastUsed = frame_;
    if (b.vao && b.version == m.version()) return b;
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
    }
    // The vertex array must be bound first, as it records the index buffer and the attribute
    // layout set below.
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices().size() * sizeof(Mesh::Vertex)),
                 m.vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices().size() * sizeof(uint32_t)),
                 m.indices().data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Mesh::Vertex));
    // Attribute slots 0 to 3 are position, normal, uv and colour; vertex shaders must use the same
    // numbers.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, color)));
    // Unbound so that a later index buffer binding elsewhere cannot alter this vertex array.
    glBindVertexArray(0);
    b.indexCount = static_cast<int>(m.indices().size());
    b.version = m.version();
    return b;
}

void GpuCache::collect() {
    ++frame_;
    // Sweeps run every 60th frame, so freeing lags the limit: an entry last used in frame 10 is
    // 290 frames old at 300 and stays, then 350 at 360 and goes.
    if (frame_ % 60 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.name);
            // The GL name is deleted before the entry that holds it; erase gives the next
            // position, so the loop does not advance itself.
            it = spareTextures_.erase(textures_, it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = spareMeshes_.erase(meshes_, it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
