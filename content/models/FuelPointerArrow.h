#pragma once

#include "content/data/Tuning.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The fuel pointer: a "FuelPointer" object with FuelPointerUI, and under it the arrow it shows
// and hides, a glowing orange chevron on a shaft, tipped up toward the chase camera so it reads
// from behind the car as well as turned toward a can to the side.
class FuelPointerArrow {
public:
    static engine::GameObject& build(engine::Scene& scene, const Tuning::FuelPointer& pointer);
};

}  // namespace content
