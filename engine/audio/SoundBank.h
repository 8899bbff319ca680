#pragma once

#include <mutex>
#include <string_view>
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/audio/SoundSynth.h"

namespace engine {

// The sounds the mixer can play, by index; names are looked up once per play, without allocating.
class SoundBank {
public:
    explicit SoundBank(std::vector<Sound> sounds) : sounds_(std::move(sounds)) {}
    // Names now, samples when first wanted (see ensureMade).
    explicit SoundBank(const std::vector<SoundSynth::Maker>& makers);

    // The game's synthesised sounds, shared by every engine of the process. Making them takes a
    // good part of a second of CPU, and a run with no sound output (sim, shot) never plays one.
    static const SoundBank& standard();

    int find(std::string_view name) const;  // -1 when there is no such sound
    const Sound& at(int index) const {
        ensureMade();
        return sounds_[static_cast<size_t>(index)];
    }
    int size() const { return static_cast<int>(sounds_.size()); }
    // Makes every sound not made yet. The audio output calls it before the mixer's thread starts,
    // so that thread never makes one.
    void ensureMade() const;

private:
    mutable std::vector<Sound> sounds_;
    std::vector<Sound (*)()> makers_;  // empty once made, or for a bank given its sounds
    mutable std::once_flag made_;
};

}  // namespace engine
