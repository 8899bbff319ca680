/*
 * Stores triangle data with its bounds and generates the primitive shapes. New data passes through
 * setData, which tidies the indices, measures the bounds and raises the version, so these stay in
 * step with the vertices. The shape functions list faces in a local MeshBuilder under one slot
 * name, and its build() welds them into a new Mesh. Faces carry an outward normal and the builder
 * winds them to match, so the corner order written here sets where the UVs fall, not which side is
 * the front.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_meshSerial{0};

// A primitive is one mesh of one colour: a single slot.
constexpr const char* kSlot = "mesh";

// The rim of a round solid standing on Y: `segments` (at least 3) points around a circle of
// `radius`, from +Z turning toward +X, with the bottom and top heights of a solid of `height`.
struct Rim {
    int segments;
    float radius;
    float y0, y1;

    // Loops must run to this `segments`, not to the caller's argument, which may have been raised
    // to 3 here.
    Rim(float r, float height, int n) : segments(std::max(3, n)), radius(r), y0(-0.5f * height), y1(0.5f * height) {}

    // Returns x and z as a vec2, so callers put its y into the z of a position. With 4 segments, i
    // = 1 is a quarter turn and gives (radius, 0). i = segments comes back to the start, up to
    // rounding, which closes the ring.
    glm::vec2 at(int i) const {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec2(std::sin(a), std::cos(a)) * radius;
    }
};
}  // namespace

Mesh::Mesh() : serial_(++g_meshSerial) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices) : Mesh() {
    setData(std::move(vertices), std::move(indices));
}

void Mesh::setData(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Drops a trailing partial triangle: 7 indices become 6.
    indices_.resize(indices_.size() - indices_.size() % 3);
    // An index past the end is pointed at vertex 0, so in a mesh that has vertices no index reads
    // outside the list.
    for (uint32_t& i : indices_)
        if (i >= vertices_.size()) i = 0;
    computeBounds();
    // The count starts at 1, so a mesh constructed with data is already at 2.
    ++version_;
}

// The sphere sits at the middle of the bounding box and reaches the farthest vertex, so the second
// pass needs the centre from the first. A box of size 2 around the origin gets radius sqrt(3),
// about 1.73. Squared lengths are compared and a single root is taken at the end.
void Mesh::computeBounds() {
    if (vertices_.empty()) {
        boundsMin_ = boundsMax_ = boundsCenter_ = glm::vec3(0.0f);
        boundsRadius_ = 0.0f;
        return;
    }
    glm::vec3 lo = vertices_[0].position, hi = lo;
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsMin_ = lo;
    boundsMax_ = hi;
    boundsCenter_ = 0.5f * (lo + hi);
    float r2 = 0.0f;
    for (const auto& v : vertices_) {
        const glm::vec3 d = v.position - boundsCenter_;
        r2 = std::max(r2, glm::dot(d, d));
    }
    boundsRadius_ = std::sqrt(r2);
}

std::shared_ptr<Mesh> Mesh::box(const glm::vec3& size, const glm::vec4& color) {
    MeshBuilder b;
    b.addBox(kSlot, glm::vec3(0.0f), size, color);
    return b.build();
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments, const glm::vec4& color) {
    MeshBuilder b;
    const Rim rim(radius, height, segments);
    const float y0 = rim.y0, y1 = rim.y1;
    for (int i = 0; i < rim.segments; ++i) {
        const glm::vec2 p = rim.at(i), q = rim.at(i + 1);
        // The side's normal points along the angle halfway between its two rim points and is
        // shared by all four corners, which makes the side look flat.
        const float mid = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(rim.segments);
        const glm::vec3 n(std::sin(mid), 0, std::cos(mid));
        const float u0 = static_cast<float>(i) / static_cast<float>(rim.segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(rim.segments);
        b.addQuad(kSlot, {p.x, y0, p.y}, {q.x, y0, q.y}, {q.x, y1, q.y}, {p.x, y1, p.y}, n, color, {u0, 0}, {u1, 1});
        b.addTriangle(kSlot, {0, y1, 0}, {p.x, y1, p.y}, {q.x, y1, q.y}, {0, 1, 0}, color);
        b.addTriangle(kSlot, {0, y0, 0}, {p.x, y0, p.y}, {q.x, y0, q.y}, {0, -1, 0}, color);
    }
    return b.build();
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments, const glm::vec4& color) {
    MeshBuilder b;
    const Rim rim(radius, height, segments);
    const float y0 = rim.y0, y1 = rim.y1;
    for (int i = 0; i < rim.segments; ++i) {
        const glm::vec2 p = rim.at(i), q = rim.at(i + 1);
        const glm::vec3 a{p.x, y0, p.y}, c{q.x, y0, q.y}, apex{0, y1, 0};
        glm::vec3 n = glm::normalize(glm::cross(c - a, apex - a));
        // The sum of the two base corners points from the axis toward the middle of this side; a
        // normal facing against it is turned round.
        const glm::vec3 outward = glm::vec3(a.x + c.x, 0, a.z + c.z);
        if (glm::dot(n, outward) < 0.0f) n = -n;
        b.addTriangle(kSlot, a, c, apex, n, color);
        b.addTriangle(kSlot, {0, y0, 0}, a, c, {0, -1, 0}, color);
    }
    return b.build();
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth, const glm::vec4& color, const glm::vec2& uvScale) {
    MeshBuilder b;
    const float x = 0.5f * width, z = 0.5f * depth;
    // uvScale becomes the UV of the +X +Z corner, the opposite corner staying at 0.
    b.addQuad(kSlot, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0}, color, {0, 0}, uvScale);
    return b.build();
}

std::shared_ptr<Mesh> Mesh::wedge(const glm::vec3& size, const glm::vec4& color) {
    MeshBuilder b;
    const glm::vec3 h = size * 0.5f;
    // Bottom, the tall back face at -Z, the slope, and the two triangular sides.
    b.addQuad(kSlot, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0}, color);
    b.addQuad(kSlot, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1}, color);
    // Perpendicular to the slope, which runs along (0, -size.y, size.z): for size (1, 2, 4) the
    // dot product of (0, 4, 2) and (0, -2, 4) is -8 + 8 = 0.
    const glm::vec3 slope = glm::normalize(glm::vec3(0, size.z, size.y));
    b.addQuad(kSlot, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, slope, color);
    b.addTriangle(kSlot, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0}, color);
    b.addTriangle(kSlot, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0}, color);
    return b.build();
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int rings, int segments, const glm::vec4& color) {
    MeshBuilder b;
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    // Ring 0 is the top pole and ring `rings` the bottom one; `seg` turns from +Z toward +X.
    auto point = [&](int ring, int seg) {
        const float t = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        const float a = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
        return glm::vec3(std::sin(t) * std::sin(a), std::cos(t), std::sin(t) * std::cos(a)) * radius;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 a = point(r, s), c = point(r, s + 1), d = point(r + 1, s + 1), e = point(r + 1, s);
            // The ball is centred on the origin, so the sum of a patch's corners points straight
            // out of it.
            const glm::vec3 n = glm::normalize(a + c + d + e);
            // At the top a and c meet in the pole, at the bottom d and e do, so those patches are
            // triangles. With 6 rings and 8 segments that makes 8 + 4 * 8 * 2 + 8 = 80 triangles.
            if (r == 0)
                b.addTriangle(kSlot, a, d, e, n, color);
            else if (r == rings - 1)
                b.addTriangle(kSlot, a, c, e, n, color);
            else
                b.addQuad(kSlot, a, c, d, e, n, color);
        }
    return b.build();
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height, const glm::vec4& color) {
    MeshBuilder b;
    const float x = 0.5f * width, y = 0.5f * height;
    b.addQuad(kSlot, {-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {0, 0, -1}, color);
    return b.build();
}

}  // namespace engine
