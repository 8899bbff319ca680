#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void MeshBuilder::addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                          const glm::vec3& normal, const glm::vec4& color, const glm::vec2& uvMin,
                          const glm::vec2& uvMax) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    const glm::vec3 n = glm::normalize(normal);
    vertices_.push_back({a, n, {uvMin.x, uvMin.y}, color});
    vertices_.push_back({b, n, {uvMax.x, uvMin.y}, color});
    vertices_.push_back({c, n, {uvMax.x, uvMax.y}, color});
    vertices_.push_back({d, n, {uvMin.x, uvMax.y}, color});
    if (glm::dot(glm::cross(b - a, c - a), n) >= 0.0f)
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        indices_.insert(indices_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

void MeshBuilder::addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& normal,
                              const glm::vec4& color) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    const glm::vec3 n = glm::normalize(normal);
    vertices_.push_back({a, n, {0, 0}, color});
    vertices_.push_back({b, n, {1, 0}, color});
    vertices_.push_back({c, n, {0.5f, 1}, color});
    if (glm::dot(glm::cross(b - a, c - a), n) >= 0.0f)
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
    else
        indices_.insert(indices_.end(), {base, base + 2, base + 1});
}

void MeshBuilder::addBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 lo = center - h, hi = center + h;
    // +X, -X
    addQuad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0}, color);
    addQuad({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {-1, 0, 0}, color);
    // +Y, -Y
    addQuad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0}, color);
    addQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {0, -1, 0}, color);
    // +Z, -Z
    addQuad({hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {0, 0, 1}, color);
    addQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1}, color);
}

void MeshBuilder::addMesh(const Mesh& mesh, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                          const glm::vec4& tint) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    m = glm::scale(m, scale);
    addMesh(mesh, m, tint);
}

void MeshBuilder::addMesh(const Mesh& mesh, const glm::mat4& transform, const glm::vec4& tint) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform flips every triangle; swap two corners to keep the fronts outside.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (const auto& v : mesh.vertices()) {
        Mesh::Vertex w = v;
        w.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        w.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
        w.color = v.color * tint;
        vertices_.push_back(w);
    }
    const auto& idx = mesh.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (mirrored)
            indices_.insert(indices_.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
        else
            indices_.insert(indices_.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
    }
}

std::shared_ptr<Mesh> MeshBuilder::build() const { return std::make_shared<Mesh>(vertices_, indices_); }

void MeshBuilder::clear() {
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
