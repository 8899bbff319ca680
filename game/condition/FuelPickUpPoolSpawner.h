#pragma once

#include "game/world/ObjectPoolingMaster.h"

namespace game {

// The fuel-can pool: one can at a time at a random lane and distance ahead of the player car.
// A can lost far from the car (more than 600 away, say one never placed because its slot was
// still in use) is replaced on the spawner's timer.
class FuelPickUpPoolSpawner : public ObjectPoolingMaster {
public:
    static inline FuelPickUpPoolSpawner* Instance = nullptr;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Places the next can.
    void FuelPickUpSpawner();
};

}  // namespace game
