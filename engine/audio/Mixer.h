#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioCommand.h"
#include "engine/audio/Voice.h"

namespace engine {

class SoundBank;

// Mixes a fixed pool of voices into interleaved stereo floats. It belongs to one thread (the
// audio callback, or the game's own when a run is rendered to a file); commands reach it through
// apply(). Nothing here allocates.
class Mixer {
public:
    static constexpr int kVoices = 32;
    static constexpr int kRate = 48000;
    static constexpr int kBlock = 512;  // frames mixed per inner pass

    explicit Mixer(const SoundBank& bank) : bank_(bank) {}

    void apply(const AudioCommand& c);
    // The volumes as they are from now on, with no glide: for an output that is just opening.
    void setLevels(float master, float effectsBus, float engineBus, bool muted);
    // Adds nothing, overwrites `frames` stereo frames of `out`.
    void mix(float* out, size_t frames);

    int activeVoices() const;
    int loopVoices() const;
    uint64_t voicesTaken() const { return taken_; }   // one-shots that replaced an older one
    uint64_t soundsRefused() const { return refused_; }  // no voice could be had
    const Voice& voice(int i) const { return voices_[static_cast<size_t>(i)]; }

private:
    Voice* freeVoice();
    Voice* loopVoice(int32_t id);
    void mixBlock(float* out, size_t frames);

    const SoundBank& bank_;
    std::array<Voice, kVoices> voices_{};
    uint64_t starts_ = 0;
    uint64_t taken_ = 0;
    uint64_t refused_ = 0;
    float master_ = 1.0f;
    std::array<float, 2> bus_{1.0f, 1.0f};
    std::array<float, 2> busHeard_{1.0f, 1.0f};
    bool muted_ = false;
    // The bus gains as heard, sample by sample through a block (master and mute folded in).
    std::array<std::array<float, kBlock>, 2> busRamp_{};
};

}  // namespace engine
