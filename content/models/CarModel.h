#pragma once

#include <glm/glm.hpp>

#include "content/models/Visuals.h"

namespace content {

// The low-poly sports car: body, cabin, lamps and spoiler in the car's frame (origin at the
// height of the wheel points, +Z forward), and one wheel for each wheel point. Palette slots:
// "paint", "glass", "trim", "lamp", "tail", "tyre", "rim".
class CarModel {
public:
    static constexpr float kLength = 4.4f;
    static constexpr float kWidth = 1.9f;
    static constexpr float kBodyBottom = -0.13f;
    static constexpr float kBodyTop = 0.37f;

    static void body(MeshBuilder& b);
    // A wheel of radius r centred at `center` in its wheel point's frame, axle along X.
    static void wheel(MeshBuilder& b, const glm::vec3& center, float radius);
    static glm::vec3 color(const std::string& slot, const glm::vec3& paint);
    // How high above the road four springs hold a car's wheel points at rest.
    static float rideHeight(float mass, float springForce, float springRestLength, float wheelsRadius);
};

}  // namespace content
