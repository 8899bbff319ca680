#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/Sound.h"

namespace engine {

// The sounds the mixer can play, by index; names are looked up once per play, without allocating.
class SoundBank {
public:
    explicit SoundBank(std::vector<Sound> sounds) : sounds_(std::move(sounds)) {}

    // The game's synthesised sounds, made on first use and shared by every engine of the process.
    static const SoundBank& standard();

    int find(std::string_view name) const;  // -1 when there is no such sound
    const Sound& at(int index) const { return sounds_[static_cast<size_t>(index)]; }
    int size() const { return static_cast<int>(sounds_.size()); }

private:
    std::vector<Sound> sounds_;
};

}  // namespace engine
