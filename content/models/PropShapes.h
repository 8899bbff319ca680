#pragma once

#include <glm/glm.hpp>

#include "content/models/Visuals.h"

namespace content {

// Low-poly roadside props, each standing on the ground at `base` (Y = 0). `size` scales the
// prop; `variety` (0..1) picks among small differences in shape. Colours are palette slots:
// "trunk", "leaves", "leavesLight", "rock", "wall", "roof", "window", "post", "lampHead".
class PropShapes {
public:
    static void pine(MeshBuilder& b, const glm::vec3& base, float size, float variety);
    static void roundTree(MeshBuilder& b, const glm::vec3& base, float size, float variety);
    static void palm(MeshBuilder& b, const glm::vec3& base, float size, float variety);
    static void rock(MeshBuilder& b, const glm::vec3& base, float size, float variety);
    // A log cabin with a pitched roof, its door side facing the road (`facing` is -1 or +1 in X).
    static void cabin(MeshBuilder& b, const glm::vec3& base, float facing, float variety);
    static void house(MeshBuilder& b, const glm::vec3& base, float facing, float variety);
    // An office block of `floors` storeys.
    static void tower(MeshBuilder& b, const glm::vec3& base, int floors, float variety);
    // A street lamp whose arm reaches over the road on the side given by `facing`.
    static void lamp(MeshBuilder& b, const glm::vec3& base, float facing);
    // A low hill on the far terrain.
    static void hill(MeshBuilder& b, const glm::vec3& base, const glm::vec2& footprint, float height);
};

}  // namespace content
