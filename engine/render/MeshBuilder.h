#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// Grows a mesh from faces and from other meshes placed with a transform and a colour. Scene
// builders use it to weld a car, a building or a road piece into one mesh, so each draws in
// one instanced call.
class MeshBuilder {
public:
    // A flat polygon (3 or 4 corners, in order around it); the winding is fixed up to face
    // `normal`, so callers need not care which way they listed the corners.
    void addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& normal,
                 const glm::vec4& color, const glm::vec2& uvMin = glm::vec2(0.0f), const glm::vec2& uvMax = glm::vec2(1.0f));
    void addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& normal,
                     const glm::vec4& color);
    // An axis-aligned box given by centre and size.
    void addBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color);
    // Another mesh, moved, turned and scaled, with its vertex colours multiplied by `tint`.
    void addMesh(const Mesh& mesh, const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                 const glm::vec3& scale = glm::vec3(1.0f), const glm::vec4& tint = glm::vec4(1.0f));
    void addMesh(const Mesh& mesh, const glm::mat4& transform, const glm::vec4& tint = glm::vec4(1.0f));

    bool empty() const { return indices_.empty(); }
    std::shared_ptr<Mesh> build() const;
    void clear();

    std::vector<Mesh::Vertex>& vertices() { return vertices_; }
    std::vector<uint32_t>& indices() { return indices_; }

private:
    std::vector<Mesh::Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
