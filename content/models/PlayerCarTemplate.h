#pragma once

#include "content/data/Tuning.h"

namespace engine {
class Template;
}

namespace content {

// The player's car: tagged "Player", a rigid body with box colliders for body and cabin, the
// raycast car with the tuning's springs, grip and drive, the wheel points "LR", "LF", "RF",
// "RR" (each with its wheel), the "VFX" group with the named places of the lights and
// effects, the low-poly body in the paint of car `carIndex`, the car's condition (health, near
// misses, tank) and the "NearMissZone" trigger around it.
class PlayerCarTemplate {
public:
    static engine::Template make(const Tuning& tuning, int carIndex);
};

}  // namespace content
