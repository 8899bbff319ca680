#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

AudioSystem& AudioSystem::current() { return Engine::current().ensureSystem<AudioSystem>(); }

void AudioSystem::setMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::setBusVolume(AudioBus bus, float volume) {
    (bus == AudioBus::Engine ? engineBus_ : effectsBus_) = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::play(std::string_view, AudioBus, float, float) {}

AudioSystem::LoopId AudioSystem::startLoop(std::string_view, AudioBus, float, float) { return 0; }

void AudioSystem::setLoop(LoopId, float, float) {}

void AudioSystem::stopLoop(LoopId) {}

}  // namespace engine
