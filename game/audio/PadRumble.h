#pragma once

#include <cstdint>

#include "engine/core/Script.h"

namespace game {

// Feedback in the player's hands: the game pad rumbles when a hit costs the car health, and
// longer and harder when the car is wrecked. Sits on the player car beside its PlayerCollision.
// Without a pad (or headless) the requests go nowhere.
class PadRumble : public engine::Script {
public:
    struct Pulse {
        float low;
        float high;
        uint32_t ms;
    };
    static constexpr Pulse kHit{0.45f, 0.65f, 220};
    static constexpr Pulse kWreck{1.0f, 1.0f, 650};

    void onStart() override;

    static void play(const Pulse& pulse);
};

}  // namespace game
