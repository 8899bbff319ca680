#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/data/Tuning.h"
#include "content/models/TrafficCarModel.h"

namespace engine {
class Template;
}

namespace content {

// A traffic car: tagged "TrafficCar" on the "RaycastTarget" layer (traffic behind stops for it),
// a rigid body with one box collider round the body, the self-driving raycast car with its kind's
// springs and grip, the "ForwardRays" group (one object: one push a step), the wheel points
// "LR", "LF", "RF", "RR" with their wheels, a "Smoke" effect and a "Scratches" visual (both off
// until a hit), the "VFX" group with the places of its lights, and the components that take it
// off the road. Active, so a pool's copy wakes at once and the pool switches it off.
class TrafficCarTemplate {
public:
    // The name of a kind's template and of its copies: "TrafficSaloon", "TrafficTaxi", ...
    static std::string templateName(TrafficCarModel::Kind kind);
    static engine::Template make(const Tuning::Traffic& traffic, const Tuning::TrafficKind& kind,
                                 const glm::vec3& paint);
    // The template of pool slot `slot`: the kinds in turn, and each kind's paints in turn.
    static engine::Template forSlot(const Tuning::Traffic& traffic, int slot);
    // One template per slot of the traffic pool.
    static std::vector<engine::Template> pool(const Tuning::Traffic& traffic);
    // Where copies wait before the pool first places them: under the road, behind the start.
    static constexpr glm::vec3 kParked{0.0f, -30.0f, -200.0f};
};

}  // namespace content
