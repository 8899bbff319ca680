#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshData.h"

namespace engine {

// Collects faces into one mesh per material slot, so a whole prop, car or road piece costs one draw
// per colour (the slots get their colours when the caller bakes them), or welds every slot into
// one mesh. Two kinds of faces: low-poly solids (boxes, tapered boxes, prisms, cylinders, cones),
// flat shaded, white, their normals following their winding; and faces with their own normal,
// colour and UVs, for the engine's primitives. Every face is wound so that its vertices turn
// counter-clockwise around the outward normal (right-hand rule).
class MeshBuilder {
public:
    // Copies and moves carry the faces, not the last-slot shortcut (it points into its own map).
    MeshBuilder() = default;
    MeshBuilder(const MeshBuilder& o) : origin_(o.origin_), rotation_(o.rotation_), slots_(o.slots_) {}
    MeshBuilder(MeshBuilder&& o) noexcept
        : origin_(o.origin_), rotation_(o.rotation_), slots_(std::move(o.slots_)) { o.last_ = nullptr; }
    MeshBuilder& operator=(const MeshBuilder& o) {
        if (this != &o) {
            origin_ = o.origin_;
            rotation_ = o.rotation_;
            slots_ = o.slots_;
            last_ = nullptr;
        }
        return *this;
    }
    MeshBuilder& operator=(MeshBuilder&& o) noexcept {
        if (this != &o) {
            origin_ = o.origin_;
            rotation_ = o.rotation_;
            slots_ = std::move(o.slots_);
            last_ = o.last_ = nullptr;
        }
        return *this;
    }
    // Everything added afterwards is moved by this pose first (a local frame inside the piece).
    void setFrame(const glm::vec3& origin, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    void resetFrame() { setFrame(glm::vec3(0.0f)); }

    void box(const std::string& slot, const glm::vec3& center, const glm::vec3& size,
             const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    // A box whose top face is smaller and may slide along Z: cabins, roofs (top width 0 gives a
    // prism), bonnets. `base` is the centre of the bottom face; sizes are (x, z).
    void taperedBox(const std::string& slot, const glm::vec3& base, const glm::vec2& bottomSize,
                    const glm::vec2& topSize, float height, float topOffsetZ = 0.0f);
    // Along +Y from the centre of the bottom disc unless an axis is given.
    void cylinder(const std::string& slot, const glm::vec3& baseCenter, float radius, float height, int segments,
                  const glm::vec3& axis = glm::vec3(0, 1, 0));
    void cone(const std::string& slot, const glm::vec3& baseCenter, float radius, float height, int segments);
    // A flat quad facing +Y (ground patches, lane marks), centred at `center`.
    void flat(const std::string& slot, const glm::vec3& center, const glm::vec2& size);
    // Four corners in counter-clockwise order around the wanted normal.
    void quad(const std::string& slot, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    void triangle(const std::string& slot, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

    // A flat polygon (3 or 4 corners, in order around it) with its own normal, colour and UV
    // rectangle; the winding is fixed up to face `normal`, so callers need not care which way they
    // listed the corners.
    void addQuad(const std::string& slot, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                 const glm::vec3& d, const glm::vec3& normal, const glm::vec4& color,
                 const glm::vec2& uvMin = glm::vec2(0.0f), const glm::vec2& uvMax = glm::vec2(1.0f));
    void addTriangle(const std::string& slot, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                     const glm::vec3& normal, const glm::vec4& color);
    // An axis-aligned box given by centre and size, each face with UVs 0..1.
    void addBox(const std::string& slot, const glm::vec3& center, const glm::vec3& size, const glm::vec4& color);

    bool empty() const;
    size_t triangleCount() const;
    // The meshes by slot name, in name order; the builder is empty afterwards.
    std::vector<std::pair<std::string, MeshData>> take();
    // The faces collected so far by slot name, in name order (slots emptied by clear() stay, empty).
    const std::map<std::string, MeshData>& slots() const { return slots_; }
    // Forgets every face but keeps the memory, so a builder reused for piece after piece stops
    // growing its lists once it has held the largest.
    void clear();
    // Every slot welded into one mesh, in name order; the builder is empty afterwards.
    std::shared_ptr<Mesh> build();

private:
    // Most frames and solids are not turned at all: skip the quaternion then (it would give the
    // same point, bar the sign of a zero).
    static glm::vec3 turn(const glm::quat& q, const glm::vec3& p) {
        return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f ? p : q * p;
    }
    glm::vec3 place(const glm::vec3& p) const { return origin_ + turn(rotation_, p); }
    MeshData& slot(const std::string& name);
    void rawTriangle(MeshData& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // Two triangles, corners placed in the current frame.
    void rawQuad(MeshData& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    // Flat-shaded corners (already placed) and the triangles over them, as offsets into `at`.
    template <size_t N, size_t I>
    static void corners(MeshData& m, const glm::vec3 (&at)[N], const glm::vec3& normal, const uint32_t (&order)[I]);
    // Corners in order around a flat polygon, each with its UV, wound to face `normal`.
    void facingPolygon(MeshData& m, std::span<const glm::vec3> corners, std::span<const glm::vec2> uvs,
                       const glm::vec3& normal, const glm::vec4& color);

    glm::vec3 origin_{0.0f};
    glm::quat rotation_{1, 0, 0, 0};
    std::map<std::string, MeshData> slots_;
    MeshData* last_ = nullptr;  // the slot written last, and its name
    std::string lastName_;
};

}  // namespace engine
