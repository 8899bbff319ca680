#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Triangles in the object's own frame. Front faces are wound counter-clockwise in the
// right-handed sense (the cross product of the first two edges points out of the surface);
// seen in the game's left-handed world that is clockwise on screen, which the renderer knows.
// Vertex colours multiply the material colour, so a whole low-poly car can be one mesh.
class Mesh {
public:
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0, 1, 0};
        glm::vec2 uv{0.0f};
        glm::vec4 color{1.0f};
    };

    Mesh();
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    void setData(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    size_t triangleCount() const { return indices_.size() / 3; }

    // Bounding sphere in the mesh's frame, for culling.
    const glm::vec3& boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }
    const glm::vec3& boundsMin() const { return boundsMin_; }
    const glm::vec3& boundsMax() const { return boundsMax_; }

    uint64_t serial() const { return serial_; }
    uint64_t version() const { return version_; }

    // Primitives centred on the origin unless said otherwise.
    static std::shared_ptr<Mesh> box(const glm::vec3& size = glm::vec3(1.0f), const glm::vec4& color = glm::vec4(1.0f));
    // Axis along +Y, from -height/2 to +height/2; flat shaded sides.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12,
                                          const glm::vec4& color = glm::vec4(1.0f));
    // Apex up (+Y), base at -height/2.
    static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 8,
                                      const glm::vec4& color = glm::vec4(1.0f));
    // Flat, facing +Y, size along X and Z; the UV spans 0..1 (times uvScale).
    static std::shared_ptr<Mesh> plane(float width = 1.0f, float depth = 1.0f, const glm::vec4& color = glm::vec4(1.0f),
                                       const glm::vec2& uvScale = glm::vec2(1.0f));
    // A ramp: full height at -Z, down to nothing at +Z (a car's windscreen, a roof).
    static std::shared_ptr<Mesh> wedge(const glm::vec3& size = glm::vec3(1.0f), const glm::vec4& color = glm::vec4(1.0f));
    // Low-poly ball (tree crowns, bushes).
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int rings = 6, int segments = 8,
                                        const glm::vec4& color = glm::vec4(1.0f));
    // A quad facing -Z in the XY plane (signs, billboards, screens).
    static std::shared_ptr<Mesh> quad(float width = 1.0f, float height = 1.0f, const glm::vec4& color = glm::vec4(1.0f));

private:
    void computeBounds();

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    glm::vec3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    uint64_t serial_;
    uint64_t version_ = 1;
};

}  // namespace engine
