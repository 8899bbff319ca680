#include "engine/audio/SoundBank.h"

namespace engine {

SoundBank::SoundBank(const std::vector<SoundSynth::Maker>& makers) {
    for (const SoundSynth::Maker& m : makers) {
        sounds_.push_back(Sound{m.name, {}, false});
        makers_.push_back(m.make);
    }
}

const SoundBank& SoundBank::standard() {
    static const SoundBank bank(SoundSynth::makers());
    return bank;
}

void SoundBank::ensureMade() const {
    std::call_once(made_, [this] {
        // In place: the names stay where find() reads them, and the sounds where voices point.
        for (size_t i = 0; i < makers_.size(); ++i) sounds_[i] = makers_[i]();
    });
}

int SoundBank::find(std::string_view name) const {
    for (size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
