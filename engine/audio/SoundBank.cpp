#include "engine/audio/SoundBank.h"

#include "engine/audio/SoundSynth.h"

namespace engine {

const SoundBank& SoundBank::standard() {
    static const SoundBank bank(SoundSynth::all());
    return bank;
}

int SoundBank::find(std::string_view name) const {
    for (size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
