/*
 * Plays the run's cues by two routes: subscriptions made in onStart for hits, near misses, the
 * wreck and gates, and a per-frame comparison of the fuel level for cans. The continue event joins
 * the two, since it only sets a flag that onFrame uses up.
 */
#include "game/audio/RunEventSounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/scoring/CheckpointManager.h"
#include "game/scoring/CheckpointPoolSpawner.h"

namespace game {

namespace {
void cue(const char* sound, float gain = 1.0f) { engine::AudioSystem::current().play(sound, engine::AudioBus::Effects, gain); }
}  // namespace

void RunEventSounds::onStart() {
    if (PlayerCollision* c = PlayerCollision::Instance) {
        c->OnCollision.subscribe(this, [] { cue("crash"); });
        c->OnNearMiss.subscribe(this, [](engine::Component*, const engine::EventArgs&) { cue("whoosh", 0.8f); });
        c->OnHealthZero.subscribe(this, [](engine::Component*, const engine::EventArgs&) { cue("explosion"); });
    }
    // The gate pool starts first, so every gate is there, parked ones included.
    if (CheckpointPoolSpawner* gates = CheckpointPoolSpawner::Instance)
        for (engine::GameObject* gate : gates->gameObjectPool)
            if (auto* m = gate ? gate->getComponent<CheckpointManager>() : nullptr)
                m->OnCheckpointPassed.subscribe(this, [](engine::Component*, const engine::EventArgs&) { cue("checkpoint", 0.9f); });
    // The event makes no sound itself; it marks the next rise of the tank as one to pass over.
    if (GameManager* run = GameManager::Instance) run->OnADSReward_Continue.subscribe(this, [this] { continued_ = true; });
}

void RunEventSounds::onFrame() {
    const PlayerCarFuelSystem* tank = PlayerCarFuelSystem::Instance;
    if (!tank) return;
    // The tank only drains, except for a can and the continue's refill.
    if (fuelRead_ && tank->fuel > lastFuel_) {
        // One continue swallows one rise, and the flag waits over as many frames as that rise
        // takes to come.
        if (continued_) continued_ = false;
        else cue("fuel", 0.9f);
    }
    lastFuel_ = tank->fuel;
    fuelRead_ = true;
}

}  // namespace game
