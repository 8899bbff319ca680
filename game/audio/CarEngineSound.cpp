/*
 * Turns the car's measured speed and an eased pedal value into gain and pitch for three loops that
 * run, often silently, while the script is enabled. Events from PlayerCarPhysics set the
 * accelerating and turning flags; onFrame reads them, moves gas_ and writes the mix. A zero soft_
 * means that no loops run, so starting and stopping can be repeated in any order.
 */
#include "game/audio/CarEngineSound.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/PlayerCarPhysics.h"

namespace game {

namespace {
constexpr float kTopSpeed = 60.0f;    // units a second where the note stops rising (about top speed)
constexpr float kRevRate = 5.0f;      // gas units a second the revs follow the pedal by
constexpr float kSquealSpeed = 12.0f; // below this, steering does not squeal
}  // namespace

CarEngineSound::Mix CarEngineSound::engineMix(float speed, float gas) {
    // The ratio may reach 1.2, so loudness and pitch go on rising up to 72 units a second.
    const float s = std::clamp(speed / kTopSpeed, 0.0f, 1.2f);
    const float g = std::clamp(gas, 0.0f, 1.0f);
    const float loud = 0.55f + 0.45f * s;  // faster is louder
    // At speed 30 with full gas, s is 0.5 and loud 0.775: soft 0.17, hard 0.31, pitch 1.205. With
    // no gas the same speed gives soft 0.23, hard 0.05, pitch 1.125.
    return {loud * (0.30f - 0.08f * g), loud * (0.06f + 0.34f * g), 0.55f + 1.15f * s + 0.08f * g};
}

float CarEngineSound::squealGain(float speed, bool turning) {
    if (!turning || speed <= kSquealSpeed) return 0.0f;
    // Rises from nothing at speed 12 to the full 0.35 at 27; at 19.5 it is 0.175.
    return 0.35f * std::min(1.0f, (speed - kSquealSpeed) / 15.0f);
}

void CarEngineSound::onStart() {
    body_ = gameObject().getComponent<engine::Rigidbody>();
    physics_ = gameObject().getComponent<PlayerCarPhysics>();
    if (!body_ || !physics_) {
        missing_("CarEngineSound: no Rigidbody and PlayerCarPhysics on the car; no engine sound");
        // started_ stays false, so enabling the script again starts no loops, and onFrame returns
        // before it reaches the null pointers.
        setEnabled(false);
        return;
    }
    physics_->OnIsAccelerating.subscribe(this, [this](engine::Component*, const engine::EventArgs&) { accelerating_ = true; });
    physics_->OnIsNotAccelerating.subscribe(this, [this](engine::Component*, const engine::EventArgs&) { accelerating_ = false; });
    physics_->OnIsTurning.subscribe(this, [this](engine::Component*, const engine::EventArgs&) { turning_ = true; });
    physics_->OnIsNotTurning.subscribe(this, [this](engine::Component*, const engine::EventArgs&) { turning_ = false; });
    started_ = true;
    startLoops();
}

void CarEngineSound::onEnable() {
    if (started_) startLoops();
}
void CarEngineSound::onDisable() { stopLoops(); }
void CarEngineSound::onDestroy() { stopLoops(); }

void CarEngineSound::startLoops() {
    // Starting twice would overwrite the ids of running loops, and nothing could stop them
    // afterwards.
    if (soft_) return;
    auto& audio = engine::AudioSystem::current();
    soft_ = audio.startLoop("engine-soft", engine::AudioBus::Engine, 0.0f);
    hard_ = audio.startLoop("engine-hard", engine::AudioBus::Engine, 0.0f);
    squeal_ = audio.startLoop("squeal", engine::AudioBus::Effects, 0.0f);
}

void CarEngineSound::stopLoops() {
    if (!soft_) return;
    auto& audio = engine::AudioSystem::current();
    for (auto* id : {&soft_, &hard_, &squeal_}) {
        audio.stopLoop(*id);
        *id = 0;
    }
}

void CarEngineSound::onFrame() {
    if (!soft_) return;
    const engine::Engine& e = engine::Engine::current();
    // The pedal counts while it is down, ground or not: revs do not wait for the wheels.
    const bool pedal = accelerating_ || physics_->moveInput > 0.0f;
    // Full travel takes 0.2 seconds of real time, whatever the time scale.
    const float step = kRevRate * e.unscaledDeltaTime();
    gas_ = std::clamp(gas_ + (pedal ? step : -step), 0.0f, 1.0f);
    const float speed = glm::length(body_->velocity());
    // A pause mutes the loops rather than stopping them, so they carry on with the same ids.
    const float paused = e.timeScale() > 0.0f ? 1.0f : 0.0f;
    const Mix m = engineMix(speed, gas_);
    auto& audio = engine::AudioSystem::current();
    audio.setLoop(soft_, m.softGain * paused, m.pitch);
    audio.setLoop(hard_, m.hardGain * paused, m.pitch);
    audio.setLoop(squeal_, squealGain(speed, turning_) * paused, 0.9f + speed / 120.0f);
}

}  // namespace game
