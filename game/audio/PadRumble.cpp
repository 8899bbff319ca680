/*
 * Subscribes to the car's condition events once at start and answers each with a fixed rumble
 * pulse.
 */
#include "game/audio/PadRumble.h"

#include "engine/input/InputSystem.h"
#include "game/condition/PlayerCollision.h"

namespace game {

void PadRumble::onStart() {
    auto* condition = getComponent<PlayerCollision>();
    // A PlayerCollision on this object comes first; the singleton is the fallback.
    if (!condition) condition = PlayerCollision::Instance;
    if (!condition) return;  // no car condition: nothing to feel
    condition->OnCollision.subscribe(this, [] { play(kHit); });
    condition->OnHealthZero.subscribe(this, [](engine::Component*, const engine::EventArgs&) { play(kWreck); });
}

void PadRumble::play(const Pulse& pulse) { engine::InputSystem::current().rumble(pulse.low, pulse.high, pulse.ms); }

}  // namespace game
