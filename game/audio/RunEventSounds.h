#pragma once

#include "engine/core/Script.h"

namespace game {

// The run's one-shot cues, from the run's own events and state: a thump on a hit that costs
// health, the explosion of the wreck, a whoosh on a near miss, a chime for a checkpoint gate and
// another when a fuel can refills the tank (the tank rising; a continue's refill is no can).
class RunEventSounds : public engine::Script {
public:
    void onStart() override;
    void onFrame() override;

private:
    float lastFuel_ = 0.0f;
    bool fuelRead_ = false;
    bool continued_ = false;
};

}  // namespace game
