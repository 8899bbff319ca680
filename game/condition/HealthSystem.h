#pragma once

#include <cstdint>

#include "engine/core/Script.h"

namespace game {

// A plain health store for scenes that carry one; the player car's own health is PlayerCollision.
class HealthSystem : public engine::Script {
public:
    int32_t healthAmountMax = 0;

    void onStart() override;

    // Health over its maximum as a float; 0 when the maximum is 0 or less.
    float GetHealthAmountNormalized() const;

private:
    int32_t healthAmount = 0;
};

}  // namespace game
