#pragma once

#include <cstdint>

#include "engine/core/Script.h"

namespace content {

// Counts how often the player car drove through its fuel can, for the run report. It sits on the
// can before the can's own component, which switches the can off on a pickup.
class FuelPickupCounter : public engine::Script {
public:
    void onTriggerEnter(engine::Collider& other) override;
    uint64_t pickups() const { return pickups_; }

    // The pickups of every can in the active scene.
    static uint64_t total();

private:
    uint64_t pickups_ = 0;
};

}  // namespace content
