#pragma once

#include <cstdint>

#include "engine/audio/AudioBus.h"

namespace engine {

struct Sound;

// One playing sound in the mixer's pool.
struct Voice {
    const Sound* sound = nullptr;  // null: free
    AudioBus bus = AudioBus::Effects;
    double position = 0.0;  // in samples of the sound
    float pitch = 1.0f;
    float gain = 0.0f;      // as heard now; glides toward target so changes never click
    float target = 0.0f;
    float pan = 0.0f;
    int32_t loop = 0;       // the loop id, 0 for a one-shot
    bool stopping = false;  // fading out, freed once silent
    uint64_t started = 0;   // start order, for taking the oldest one-shot when the pool is full
};

}  // namespace engine
