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
// misses, tank) and the "NearMissZone" trigger around it. Each car of the showroom has its own
// model, outline and drive values (content/data/cars.json); car 0 drives as the tuning's car.
class PlayerCarTemplate {
public:
    static engine::Template make(const Tuning& tuning, int carIndex);
    // The same car as the showroom shows it: body, wheels and glowing lamps, no physics or
    // effects. Stored inactive, as the showroom expects of a car's model.
    static engine::Template model(const Tuning& tuning, int carIndex);
};

}  // namespace content
