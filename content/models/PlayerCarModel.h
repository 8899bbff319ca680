#pragma once

#include <string>

#include <glm/glm.hpp>

#include "content/models/Visuals.h"

namespace content {

// The player's eleven cars as low-poly models, each a kind with its own outline: the coupé (the
// original sports car of CarModel), hatchback, saloon, estate, pick-up, muscle car, rally car,
// sports car, GT, supercar and hypercar. In the car's frame (origin at the height of the wheel
// points, +Z forward). Palette slots as CarModel's, plus "stripe" for racing stripes and bed
// liners.
class PlayerCarModel {
public:
    // What the car's colliders, lamps and effects are placed by.
    struct Outline {
        float length = 4.4f;
        float width = 1.9f;
        float bottom = -0.13f;  // underside of the body
        float belt = 0.37f;     // top of the lower body
        float roof = 0.93f;     // top of the cabin
        glm::vec3 cabinCenter{0.0f, 0.65f, -0.4f};
        glm::vec3 cabinSize{1.6f, 0.56f, 2.2f};
        float lampX = 0.64f;  // head and tail lamps, either side of the middle
        float headY = 0.2f;
        float tailY = 0.24f;
        float wheelbase = 1.35f;  // wheel points at +/- this along Z
        float track = 0.85f;      // and at +/- this along X
    };

    // Whether `kind` names one of the models.
    static bool known(const std::string& kind);
    static Outline outline(const std::string& kind);
    static void body(MeshBuilder& b, const std::string& kind);
    static glm::vec3 color(const std::string& slot, const glm::vec3& paint, const glm::vec3& stripe);
};

}  // namespace content
