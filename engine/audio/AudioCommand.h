#pragma once

#include <cstdint>

#include "engine/audio/AudioBus.h"

namespace engine {

// One change to the mixer, sent from the game's thread to the audio thread.
struct AudioCommand {
    enum class Kind : uint8_t { Play, StartLoop, SetLoop, StopLoop, SetMaster, SetBus, SetMuted };
    Kind kind = Kind::Play;
    AudioBus bus = AudioBus::Effects;
    int16_t sound = -1;  // index in the sound bank
    int32_t loop = 0;    // loop id, 0 for none
    float gain = 1.0f;   // also the volume of SetMaster/SetBus, and 0/1 for SetMuted
    float pitch = 1.0f;
    float pan = 0.0f;    // -1 left .. 1 right
};

}  // namespace engine
