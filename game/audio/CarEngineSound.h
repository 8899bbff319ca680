#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Script.h"
#include "game/ErrorOnce.h"

namespace engine {
class Rigidbody;
}

namespace game {

class PlayerCarPhysics;

// The player car's engine and tyres, on the car. Two loops of the engine note, a soft one and a
// hard one, rise in pitch with the car's speed; the gas crossfades them and makes them louder.
// Tyres squeal while the driver steers at speed. Silent while the game is paused.
class CarEngineSound : public engine::Script {
public:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onFrame() override;

    // The loops' settings for a speed (units a second) and a gas amount (0 off .. 1 held).
    struct Mix {
        float softGain, hardGain, pitch;
    };
    static Mix engineMix(float speed, float gas);
    static float squealGain(float speed, bool turning);

private:
    void startLoops();
    void stopLoops();

    engine::Rigidbody* body_ = nullptr;
    PlayerCarPhysics* physics_ = nullptr;
    engine::AudioSystem::LoopId soft_ = 0, hard_ = 0, squeal_ = 0;
    bool accelerating_ = false;
    bool turning_ = false;
    float gas_ = 0.0f;  // follows the pedal over a fraction of a second, as revs do
    bool started_ = false;
    ErrorOnce missing_;
};

}  // namespace game
