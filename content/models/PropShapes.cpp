/*
 * Builds low-poly roadside scenery by adding a few cylinders, cones, boxes and quads to the
 * caller's MeshBuilder. Each function stands alone and keeps no state: it derives sizes from its
 * arguments and adds parts under palette slot names, so colour is settled later by whoever
 * resolves the slots. Boxes are placed by their centre, but cylinders, cones and tapered boxes by
 * the middle of their foot, which is why height offsets differ between neighbouring calls.
 */
#include "content/models/PropShapes.h"

#include <algorithm>
#include <cmath>

namespace content {

void PropShapes::pine(MeshBuilder& b, const glm::vec3& base, float size, float variety) {
    const float trunkH = 1.4f * size;
    b.cylinder("trunk", base, 0.22f * size, trunkH, 5);
    // Three stacked cones, narrowing upward.
    const int tiers = variety > 0.6f ? 4 : 3;
    float y = trunkH * 0.7f;
    float r = (1.9f + variety * 0.5f) * size;
    const float tierH = 2.3f * size;
    for (int i = 0; i < tiers; ++i) {
        b.cone(i % 2 ? "leavesLight" : "leaves", base + glm::vec3(0, y, 0), r, tierH, 7);
        // The step is 0.55 of a cone's height, so each cone covers the tip of the one below. At
        // size 1 the feet sit at 0.98, 2.245 and 3.51 and the top at 5.81; a variety above 0.6
        // adds a fourth cone.
        y += tierH * 0.55f;
        r *= 0.74f;
    }
}

void PropShapes::roundTree(MeshBuilder& b, const glm::vec3& base, float size, float variety) {
    const float trunkH = 2.0f * size;
    b.cylinder("trunk", base, 0.25f * size, trunkH, 5);
    // A crown of two chunky tapered blocks, turned a little against each other.
    const float w = (2.6f + variety) * size;
    b.taperedBox("leaves", base + glm::vec3(0, trunkH * 0.8f, 0), glm::vec2(w * 0.8f), glm::vec2(w), w * 0.5f);
    // Starts at the lower block's top with the same width w, so the two meet without a step.
    b.taperedBox("leavesLight", base + glm::vec3(0, trunkH * 0.8f + w * 0.5f, 0), glm::vec2(w), glm::vec2(w * 0.55f),
                 w * 0.55f);
}

void PropShapes::palm(MeshBuilder& b, const glm::vec3& base, float size, float variety) {
    // A leaning trunk of stacked segments, fronds as flat tapered blades.
    const float lean = (variety - 0.5f) * 0.5f;
    glm::vec3 p = base;
    for (int i = 0; i < 5; ++i) {
        b.cylinder("trunk", p, (0.24f - 0.025f * static_cast<float>(i)) * size, 1.3f * size, 6);
        // The rise is 0.05 * size less than a segment's height, so segments overlap. After the
        // loop p is the crown, 6.25 * size up.
        p += glm::vec3(lean * size, 1.25f * size, 0);
    }
    for (int i = 0; i < 6; ++i) {
        // variety is added as radians and turns the whole crown.
        const float a = 6.2831853f * static_cast<float>(i) / 6.0f + variety;
        const glm::vec3 dir(std::sin(a), 0, std::cos(a));
        const glm::vec3 side(dir.z, 0, -dir.x);
        const glm::vec3 tip = p + dir * (2.6f * size) + glm::vec3(0, -0.9f * size, 0);
        const glm::vec3 mid = p + dir * (1.3f * size) + glm::vec3(0, 0.25f * size, 0);
        // Both faces, so the blade shows from above and below.
        b.quad("leaves", p, mid - side * 0.45f * size, tip, mid + side * 0.45f * size);
        b.quad("leaves", p, mid + side * 0.45f * size, tip, mid - side * 0.45f * size);
    }
}

void PropShapes::rock(MeshBuilder& b, const glm::vec3& base, float size, float variety) {
    const glm::vec2 foot(1.8f * size * (0.8f + variety * 0.4f), 1.4f * size);
    // The 0.1 sink is fixed and does not grow with size. The last argument slides the top along Z
    // by up to 0.1 * size either way.
    b.taperedBox("rock", base + glm::vec3(0, -0.1f, 0), foot, foot * 0.45f, 1.1f * size, 0.2f * size * (variety - 0.5f));
}

void PropShapes::cabin(MeshBuilder& b, const glm::vec3& base, float facing, float variety) {
    const glm::vec3 size(5.0f + variety, 2.6f, 6.0f);
    b.box("wall", base + glm::vec3(0, size.y * 0.5f, 0), size);
    // Pitched roof: a prism along Z, overhanging a little.
    b.taperedBox("roof", base + glm::vec3(0, size.y, 0), glm::vec2(size.x + 0.8f, size.z + 0.6f),
                 glm::vec2(0.0f, size.z + 0.6f), 1.8f);
    // Panels 0.05 thick centred here straddle the wall face, so they show without sharing its
    // plane.
    const float wallX = base.x + facing * (size.x * 0.5f + 0.02f);
    b.box("window", glm::vec3(wallX, base.y + 1.4f, base.z - 1.4f), glm::vec3(0.05f, 0.9f, 1.1f));
    b.box("window", glm::vec3(wallX, base.y + 1.4f, base.z + 1.4f), glm::vec3(0.05f, 0.9f, 1.1f));
    b.box("trunk", glm::vec3(wallX, base.y + 1.0f, base.z), glm::vec3(0.06f, 2.0f, 0.9f));
    // The foot, at 2.8, is buried in the roof; the top, at 4.4, is level with the ridge (2.6 +
    // 1.8).
    b.box("rock", base + glm::vec3(-facing * 1.2f, size.y + 1.0f, 1.5f), glm::vec3(0.6f, 1.6f, 0.6f));  // chimney
}

void PropShapes::house(MeshBuilder& b, const glm::vec3& base, float facing, float variety) {
    const glm::vec3 size(7.0f, 3.2f + variety * 2.8f, 8.0f + variety * 2.0f);
    b.box("wall", base + glm::vec3(0, size.y * 0.5f, 0), size);
    // The depth shrinks to zero here, not the width as on the cabin, so the ridge runs along X.
    b.taperedBox("roof", base + glm::vec3(0, size.y, 0), glm::vec2(size.x + 0.6f, size.z + 0.6f),
                 glm::vec2(size.x + 0.6f, 0.0f), 2.2f);
    const float wallX = base.x + facing * (size.x * 0.5f + 0.02f);
    // Two rows need variety above about 0.64; the upper windows then end at 4.6, below the eaves.
    const int rows = size.y > 5.0f ? 2 : 1;
    for (int r = 0; r < rows; ++r)
        for (float z : {-2.4f, 0.0f, 2.4f})
            b.box("window", glm::vec3(wallX, base.y + 1.5f + 2.6f * static_cast<float>(r), base.z + z),
                  glm::vec3(0.05f, 1.0f, 1.2f));
}

void PropShapes::tower(MeshBuilder& b, const glm::vec3& base, int floors, float variety) {
    const float floorH = 3.2f;
    const float h = floorH * static_cast<float>(floors);
    // variety trades width for depth: 9 by 16 at 0, 14 by 10 at 1.
    const glm::vec2 foot(9.0f + variety * 5.0f, 10.0f + (1.0f - variety) * 6.0f);
    b.box("wall", base + glm::vec3(0, h * 0.5f, 0), glm::vec3(foot.x, h, foot.y));
    b.box("roof", base + glm::vec3(0, h + 0.3f, 0), glm::vec3(foot.x + 0.4f, 0.6f, foot.y + 0.4f));
    // Window bands on all four sides.
    for (int f = 0; f < floors; ++f) {
        const float y = base.y + floorH * (static_cast<float>(f) + 0.55f);
        for (float sx : {-1.0f, 1.0f})
            b.box("window", glm::vec3(base.x + sx * (foot.x * 0.5f + 0.02f), y, base.z),
                  glm::vec3(0.05f, 1.4f, foot.y * 0.82f));
        for (float sz : {-1.0f, 1.0f})
            b.box("window", glm::vec3(base.x, y, base.z + sz * (foot.y * 0.5f + 0.02f)),
                  glm::vec3(foot.x * 0.82f, 1.4f, 0.05f));
    }
}

void PropShapes::lamp(MeshBuilder& b, const glm::vec3& base, float facing) {
    b.cylinder("post", base, 0.12f, 7.5f, 6);
    // The arm spans -0.05 to 2.25 from the post, covering its top; the head hangs from the arm's
    // underside.
    b.box("post", base + glm::vec3(facing * 1.1f, 7.45f, 0), glm::vec3(2.3f, 0.14f, 0.16f));
    b.box("lampHead", base + glm::vec3(facing * 2.1f, 7.3f, 0), glm::vec3(0.7f, 0.18f, 0.35f));
}

void PropShapes::hill(MeshBuilder& b, const glm::vec3& base, const glm::vec2& footprint, float height) {
    b.taperedBox("terrainFar", base + glm::vec3(0, -0.2f, 0), footprint, footprint * glm::vec2(0.45f, 0.6f), height);
}

}  // namespace content
