/*
 * Assembles a low-poly car from boxes, tapered boxes and cylinders, each added under a palette
 * slot name that color() maps to an RGB value. body() and wheel() only append to the builder they
 * are given and keep no state, so their order is free. A slot name used in a shape needs a
 * matching branch in color().
 */
#include "content/models/CarModel.h"

#include <string>

namespace content {

void CarModel::body(MeshBuilder& b) {
    const float zf = kLength * 0.5f;
    // Lower body, with a slightly narrower, sloping bonnet and boot on top.
    b.box("paint", glm::vec3(0, (kBodyBottom + kBodyTop) * 0.5f, 0), glm::vec3(kWidth, kBodyTop - kBodyBottom, kLength));
    b.taperedBox("paint", glm::vec3(0, kBodyTop, 1.45f), glm::vec2(1.84f, 1.5f), glm::vec2(1.7f, 1.3f), 0.07f, -0.08f);
    b.taperedBox("paint", glm::vec3(0, kBodyTop, -1.75f), glm::vec2(1.84f, 0.9f), glm::vec2(1.74f, 0.8f), 0.06f);
    // Glass house and roof.
    b.taperedBox("glass", glm::vec3(0, kBodyTop, -0.3f), glm::vec2(1.76f, 2.4f), glm::vec2(1.48f, 1.35f), 0.52f, -0.22f);
    // Rests on the glass: its underside is 0.55 - 0.03 = 0.52 above kBodyTop, the glass height,
    // and z -0.52 is the glass centre -0.3 plus its -0.22 shift.
    b.box("paint", glm::vec3(0, kBodyTop + 0.55f, -0.52f), glm::vec3(1.5f, 0.06f, 1.38f));
    // Bumpers, grille, sills.
    b.box("trim", glm::vec3(0, -0.03f, zf + 0.06f), glm::vec3(kWidth + 0.04f, 0.24f, 0.14f));
    b.box("trim", glm::vec3(0, -0.05f, -zf - 0.06f), glm::vec3(kWidth + 0.04f, 0.18f, 0.14f));
    b.box("trim", glm::vec3(0, 0.24f, -zf - 0.005f), glm::vec3(kWidth - 0.1f, 0.17f, 0.02f));  // tail panel
    b.box("trim", glm::vec3(0, 0.17f, zf + 0.01f), glm::vec3(0.9f, 0.13f, 0.02f));
    for (float sx : {-1.0f, 1.0f}) {
        b.box("trim", glm::vec3(sx * (kWidth * 0.5f + 0.01f), -0.06f, 0), glm::vec3(0.03f, 0.1f, 2.0f));
        // Lamps.
        b.box("lamp", glm::vec3(sx * 0.64f, 0.2f, zf + 0.015f), glm::vec3(0.44f, 0.13f, 0.03f));
        // Reaches 0.035 behind the body against the tail panel's 0.015, so the lamp faces stay in
        // front of it.
        b.box("tail", glm::vec3(sx * 0.62f, 0.24f, -zf - 0.02f), glm::vec3(0.5f, 0.13f, 0.03f));
        // Mirrors and spoiler posts.
        b.box("paint", glm::vec3(sx * 0.98f, kBodyTop + 0.18f, 0.72f), glm::vec3(0.16f, 0.1f, 0.14f));
        b.box("trim", glm::vec3(sx * 0.62f, kBodyTop + 0.12f, -1.98f), glm::vec3(0.06f, 0.18f, 0.1f));
    }
    b.box("trim", glm::vec3(0, kBodyTop + 0.23f, -2.0f), glm::vec3(1.72f, 0.05f, 0.34f));
}

void CarModel::wheel(MeshBuilder& b, const glm::vec3& center, float radius) {
    const float width = 0.26f;
    b.cylinder("tyre", center - glm::vec3(width * 0.5f, 0, 0), radius, width, 10, glm::vec3(1, 0, 0));
    // Starts 0.01 earlier and is 0.02 wider than the tyre, so the rim shows on both sides.
    b.cylinder("rim", center - glm::vec3(width * 0.5f + 0.01f, 0, 0), radius * 0.58f, width + 0.02f, 8,
               glm::vec3(1, 0, 0));
}

float CarModel::rideHeight(float mass, float springForce, float springRestLength, float wheelsRadius) {
    // Each spring carries a quarter of the weight: 1200 kg on 30000 N/m sinks about 0.098 m. Zero
    // force skips the division.
    const float sag = springForce > 0.0f ? mass * 9.81f / 4.0f / springForce : 0.0f;
    return springRestLength + wheelsRadius - sag;
}

glm::vec3 CarModel::color(const std::string& slot, const glm::vec3& paint) {
    if (slot == "paint") return paint;
    if (slot == "glass") return {0.09f, 0.12f, 0.16f};
    if (slot == "trim") return {0.07f, 0.07f, 0.08f};
    if (slot == "lamp") return {0.95f, 0.95f, 0.86f};
    if (slot == "tail") return {1.0f, 0.12f, 0.08f};
    if (slot == "tyre") return {0.05f, 0.05f, 0.05f};
    if (slot == "rim") return {0.72f, 0.72f, 0.75f};
    // Magenta makes an unknown slot stand out.
    return {1, 0, 1};
}

}  // namespace content
