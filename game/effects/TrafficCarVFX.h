#pragma once

#include "game/effects/CarVFXMaster.h"

namespace game {

// A traffic car's lights: found when the car first starts and set once for the scene; the car
// keeps them through all its appearances from the pool.
class TrafficCarVFX : public CarVFXMaster {
public:
    void onStart() override;
};

}  // namespace game
