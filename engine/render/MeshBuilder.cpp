/*
 * Turns solids and single faces into vertices and indices, gathered per named slot until they are
 * taken or welded. Corners pass through the current frame once, on their way into a slot. The
 * plain solids go through rawQuad and rawTriangle, which derive normals from the winding and drop
 * faces without area. The add functions go through facingPolygon, which does the reverse: it keeps
 * the given normal and picks the winding. take() and build() empty the slots, while clear() keeps
 * them for reuse; none of the three resets the frame.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <cstring>

namespace engine {

// Faces already added stay where they are, because the frame is applied as each one is added. The
// rotation comes first, then the origin: with origin (1, 0, 0) and a quarter turn about +Y, the
// point (0, 0, 1) goes to (1, 0, 0) and ends at (2, 0, 0).
void MeshBuilder::setFrame(const glm::vec3& origin, const glm::quat& rotation) {
    origin_ = origin;
    rotation_ = rotation;
}

MeshData& MeshBuilder::slot(const std::string& name) {
    // Solids come a slot at a time (a box is six quads of one slot): skip the map walk then.
    if (last_ && lastName_ == name) return *last_;
    // Creates the slot on first use. A map's elements do not move when others are added, so the
    // pointer holds until the map itself is emptied or replaced, and whatever does that must reset
    // last_.
    last_ = &slots_[name];
    lastName_ = name;
    return *last_;
}

// The unit normal of a face wound a, b, c; false for a degenerate one (the ridge of a prism).
static bool faceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec3& normal) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    // The length is twice the triangle's area, so slivers count as degenerate too: legs of 1e-5
    // and 1e-5 give 1e-10 and are dropped. `normal` is left unset then, so callers must test the
    // result first.
    const float len = glm::length(n);
    if (len < 1e-9f) return false;
    normal = n / len;
    return true;
}

// `order` counts from the first new corner: with 8 vertices already in the mesh, {0, 2, 3} is
// stored as 8, 10, 11.
template <size_t N, size_t I>
void MeshBuilder::corners(MeshData& m, const glm::vec3 (&at)[N], const glm::vec3& normal, const uint32_t (&order)[I]) {
    const size_t base = m.vertices.size();
    // Grown in place and filled field by field: scene loads write a few hundred thousand of these.
    m.vertices.resize(base + N);
    // Taken after the resize, which may move the whole list.
    Mesh::Vertex* v = m.vertices.data() + base;
    for (size_t i = 0; i < N; ++i) {
        v[i].position = at[i];
        v[i].normal = normal;  // uv 0 and colour 1 are the defaults
    }
    const auto first = static_cast<uint32_t>(base);
    const size_t start = m.indices.size();
    m.indices.resize(start + I);
    for (size_t i = 0; i < I; ++i) m.indices[start + i] = first + order[i];
}

// Expects corners already placed in the frame, whereas rawQuad places them itself; mixing the two
// up would apply the frame twice or not at all.
void MeshBuilder::rawTriangle(MeshData& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 normal;
    if (faceNormal(a, b, c, normal)) corners(m, {a, b, c}, normal, {0, 1, 2});
}

void MeshBuilder::rawQuad(MeshData& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    const glm::vec3 pa = place(a), pb = place(b), pc = place(c), pd = place(d);
    // A flat quad's halves have the same normal: they then share the diagonal's two corners, four
    // vertices instead of six, each triangle drawn exactly as on its own. Same bits, not just equal
    // values: -0 and +0 compare equal.
    glm::vec3 n0, n1;
    // Each half is tested on its own, so a quad with two corners in one spot still yields its one
    // real triangle.
    const bool first = faceNormal(pa, pb, pc, n0), second = faceNormal(pa, pc, pd, n1);
    if (first && second && std::memcmp(&n0, &n1, sizeof n0) == 0) {
        corners(m, {pa, pb, pc, pd}, n0, {0, 1, 2, 0, 2, 3});
        return;
    }
    if (first) corners(m, {pa, pb, pc}, n0, {0, 1, 2});
    if (second) corners(m, {pa, pc, pd}, n1, {0, 1, 2});
}

void MeshBuilder::triangle(const std::string& name, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    rawTriangle(slot(name), place(a), place(b), place(c));
}

void MeshBuilder::quad(const std::string& name, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d) {
    rawQuad(slot(name), a, b, c, d);
}

// The second component of `size` runs along Z.
void MeshBuilder::flat(const std::string& slot, const glm::vec3& center, const glm::vec2& size) {
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    // Counter-clockwise seen from above (+Y): -x-z, -x+z, +x+z, +x-z.
    quad(slot, center + glm::vec3(-hx, 0, -hz), center + glm::vec3(-hx, 0, hz), center + glm::vec3(hx, 0, hz),
         center + glm::vec3(hx, 0, -hz));
}

void MeshBuilder::box(const std::string& name, const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
    const glm::vec3 h = size * 0.5f;
    // The solid's own rotation turns it about its centre; the frame's pose follows later, in
    // rawQuad.
    auto c = [&](float sx, float sy, float sz) { return center + turn(rotation, glm::vec3(sx * h.x, sy * h.y, sz * h.z)); };
    // Corners named by sign: n = negative, p = positive, in x y z order.
    const glm::vec3 nnn = c(-1, -1, -1), nnp = c(-1, -1, 1), npn = c(-1, 1, -1), npp = c(-1, 1, 1);
    const glm::vec3 pnn = c(1, -1, -1), pnp = c(1, -1, 1), ppn = c(1, 1, -1), ppp = c(1, 1, 1);
    // Looked up once for all six faces; nothing below adds a slot, so the reference stays good.
    MeshData& m = slot(name);
    rawQuad(m, npn, npp, ppp, ppn);  // +Y
    rawQuad(m, nnn, pnn, pnp, nnp);  // -Y
    rawQuad(m, pnn, ppn, ppp, pnp);  // +X
    rawQuad(m, nnn, nnp, npp, npn);  // -X
    rawQuad(m, nnp, pnp, ppp, npp);  // +Z
    rawQuad(m, nnn, npn, ppn, pnn);  // -Z
}

// The bottom and top rectangles are built separately and joined by the same six faces as in box().
// With a top width of 0 the left and right top corners coincide: the top face vanishes, the two
// end faces shrink to one triangle each, and the result is a prism. topOffsetZ moves just the top,
// which slants the ends.
void MeshBuilder::taperedBox(const std::string& name, const glm::vec3& base, const glm::vec2& bottomSize,
                             const glm::vec2& topSize, float height, float topOffsetZ) {
    const glm::vec2 hb = bottomSize * 0.5f, ht = topSize * 0.5f;
    const glm::vec3 top = base + glm::vec3(0, height, topOffsetZ);
    const glm::vec3 nnn = base + glm::vec3(-hb.x, 0, -hb.y), nnp = base + glm::vec3(-hb.x, 0, hb.y);
    const glm::vec3 pnn = base + glm::vec3(hb.x, 0, -hb.y), pnp = base + glm::vec3(hb.x, 0, hb.y);
    const glm::vec3 npn = top + glm::vec3(-ht.x, 0, -ht.y), npp = top + glm::vec3(-ht.x, 0, ht.y);
    const glm::vec3 ppn = top + glm::vec3(ht.x, 0, -ht.y), ppp = top + glm::vec3(ht.x, 0, ht.y);
    MeshData& m = slot(name);
    rawQuad(m, npn, npp, ppp, ppn);
    rawQuad(m, nnn, pnn, pnp, nnp);
    rawQuad(m, pnn, ppn, ppp, pnp);
    rawQuad(m, nnn, nnp, npp, npn);
    rawQuad(m, nnp, pnp, ppp, npp);
    rawQuad(m, nnn, npn, ppn, pnn);
}

void MeshBuilder::cylinder(const std::string& slot, const glm::vec3& baseCenter, float radius, float height,
                           int segments, const glm::vec3& axis) {
    // Normalized so that `height` alone sets the length, whatever the length of `axis`.
    const glm::vec3 up = glm::normalize(axis);
    // The helper must not be nearly parallel to the axis, or the cross product below would shrink
    // toward zero. For the default +Y axis it is +X, which gives u = +Z and v = +X, so the rim
    // starts at +Z and turns toward +X as in cone().
    const glm::vec3 helper = std::abs(up.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, up));
    const glm::vec3 v = glm::cross(up, u);
    const glm::vec3 topCenter = baseCenter + up * height;
    const float step = 6.28318530718f / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const glm::vec3 d0 = (u * std::cos(a0) + v * std::sin(a0)) * radius;
        const glm::vec3 d1 = (u * std::cos(a1) + v * std::sin(a1)) * radius;
        // u, v, up is right-handed, so increasing angle turns counter-clockwise around up.
        quad(slot, baseCenter + d0, baseCenter + d1, topCenter + d1, topCenter + d0);
        // The bottom cap lists its rim points the other way round from the top one, so that it
        // faces down the axis.
        triangle(slot, topCenter, topCenter + d0, topCenter + d1);
        triangle(slot, baseCenter, baseCenter + d1, baseCenter + d0);
    }
}

// Each segment adds a side and a piece of the base, so 8 segments make 16 triangles. The sides are
// flat, each with the normal of its own winding.
void MeshBuilder::cone(const std::string& slot, const glm::vec3& baseCenter, float radius, float height, int segments) {
    const glm::vec3 apex = baseCenter + glm::vec3(0, height, 0);
    const float step = 6.28318530718f / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        // From +Z toward +X is counter-clockwise around +Y (right-hand rule).
        const glm::vec3 d0(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const glm::vec3 d1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        triangle(slot, baseCenter + d0, baseCenter + d1, apex);
        triangle(slot, baseCenter, baseCenter + d1, baseCenter + d0);
    }
}

// Needs at least three corners and a UV for each. Unlike the raw faces, a polygon without area is
// kept.
void MeshBuilder::facingPolygon(MeshData& m, std::span<const glm::vec3> corners, std::span<const glm::vec2> uvs,
                                const glm::vec3& normal, const glm::vec4& color) {
    // A direction is only rotated; adding the origin would bend it.
    const glm::vec3 n = rotation_ * glm::normalize(normal);
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (size_t i = 0; i < corners.size(); ++i) m.vertices.push_back({place(corners[i]), n, uvs[i], color});
    const glm::vec3 a = m.vertices[base].position, b = m.vertices[base + 1].position, c = m.vertices[base + 2].position;
    // Tested on the placed corners against the rotated normal, so both are in the same frame. The
    // first three corners decide for the whole polygon, and a zero cross product keeps the given
    // order.
    const bool counterClockwise = glm::dot(glm::cross(b - a, c - a), n) >= 0.0f;
    // A fan from the first corner.
    for (uint32_t k = 1; k + 1 < corners.size(); ++k) {
        // With base 10 and four corners this gives 10, 11, 12 and 10, 12, 13, or reversed 10, 12,
        // 11 and 10, 13, 12.
        if (counterClockwise) m.indices.insert(m.indices.end(), {base, base + k, base + k + 1});
        else m.indices.insert(m.indices.end(), {base, base + k + 1, base + k});
    }
}

void MeshBuilder::addQuad(const std::string& slot, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                          const glm::vec3& d, const glm::vec3& normal, const glm::vec4& color, const glm::vec2& uvMin,
                          const glm::vec2& uvMax) {
    const glm::vec3 corners[] = {a, b, c, d};
    // a gets uvMin and c, the opposite corner, uvMax, so the order of the corners decides how a
    // texture lies on the face.
    const glm::vec2 uvs[] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    facingPolygon(this->slot(slot), corners, uvs, normal, color);
}

void MeshBuilder::addTriangle(const std::string& slot, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec3& normal, const glm::vec4& color) {
    const glm::vec3 corners[] = {a, b, c};
    const glm::vec2 uvs[] = {{0, 0}, {1, 0}, {0.5f, 1}};
    facingPolygon(this->slot(slot), corners, uvs, normal, color);
}

void MeshBuilder::addBox(const std::string& slot, const glm::vec3& center, const glm::vec3& size,
                         const glm::vec4& color) {
    // On the four upright faces the first two corners are the lower ones, so V rises with +Y.
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 lo = center - h, hi = center + h;
    // +X, -X
    addQuad(slot, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0}, color);
    addQuad(slot, {lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {-1, 0, 0}, color);
    // +Y, -Y
    addQuad(slot, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0}, color);
    addQuad(slot, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {0, -1, 0}, color);
    // +Z, -Z
    addQuad(slot, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {0, 0, 1}, color);
    addQuad(slot, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1}, color);
}

// Slots can remain without faces after clear(), so having slots is not enough to count as filled.
bool MeshBuilder::empty() const {
    for (const auto& [name, m] : slots_)
        if (!m.empty()) return false;
    return true;
}

size_t MeshBuilder::triangleCount() const {
    size_t n = 0;
    for (const auto& [name, m] : slots_) n += m.triangleCount();
    return n;
}

std::vector<std::pair<std::string, MeshData>> MeshBuilder::take() {
    std::vector<std::pair<std::string, MeshData>> out;
    out.reserve(slots_.size());
    // Walking the map gives name order, and slots without faces are left out.
    for (auto& [name, m] : slots_)
        if (!m.empty()) out.emplace_back(name, std::move(m));
    slots_.clear();
    // The pointer led into the map just emptied; with it null, slot() ignores the old name.
    last_ = nullptr;
    return out;
}

// The slots themselves stay in the map, so last_ remains valid here, unlike in take().
void MeshBuilder::clear() {
    for (auto& [name, m] : slots_) {
        m.vertices.clear();
        m.indices.clear();
    }
}

// A builder without faces still returns a mesh, one with no vertices.
std::shared_ptr<Mesh> MeshBuilder::build() {
    MeshData all;
    for (const auto& [name, m] : take()) all.append(m);
    return std::make_shared<Mesh>(std::move(all.vertices), std::move(all.indices));
}

}  // namespace engine
