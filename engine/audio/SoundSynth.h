#pragma once

#include <vector>

#include "engine/audio/Sound.h"

namespace engine {

// The game's sounds, made from oscillators, filtered noise and envelopes at start-up, so that
// every sample is our own. The noise comes from a fixed seed of its own: the same sounds every
// run, and the game's random source is left alone.
class SoundSynth {
public:
    static constexpr int kRate = 48000;

    // Each sound by the name it bears, with its maker, so a bank knows its names before it
    // spends the time to make the samples.
    struct Maker {
        const char* name;
        Sound (*make)();
    };
    static const std::vector<Maker>& makers();
    static std::vector<Sound> all();

    // Loops: the engine note (a soft and a hard timbre, crossfaded by the gas), tyre squeal, rain.
    static Sound engineSoft();
    static Sound engineHard();
    static Sound squeal();
    static Sound rain();
    // One-shots.
    static Sound crash();
    static Sound explosion();
    static Sound whoosh();
    static Sound fuelChime();
    static Sound checkpointChime();
    static Sound beep();
    static Sound go();
    static Sound click();
    static Sound pass();
};

}  // namespace engine
