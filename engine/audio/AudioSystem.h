#pragma once

#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {

// The two mixer buses under the master volume: everything but the engine note is an effect.
enum class AudioBus { Effects, Engine };

// Sound for the running game: named sounds played once or looped, mixed under a master volume,
// a volume per bus and a mute switch. Reached with Engine::current().ensureSystem<AudioSystem>().
// Headless runs mix nothing and need no audio device.
class AudioSystem : public EngineSystem {
public:
    using LoopId = int;  // 0 is no loop

    static AudioSystem& current();

    // Volumes are clamped to 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    void setBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const { return bus == AudioBus::Engine ? engineBus_ : effectsBus_; }
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // A one-shot sound by name; an unknown name plays nothing.
    void play(std::string_view sound, AudioBus bus = AudioBus::Effects, float gain = 1.0f, float pitch = 1.0f);
    // A looping sound, changed or stopped through its id.
    LoopId startLoop(std::string_view sound, AudioBus bus, float gain = 1.0f, float pitch = 1.0f);
    void setLoop(LoopId id, float gain, float pitch);
    void stopLoop(LoopId id);

private:
    float master_ = 1.0f;
    float effectsBus_ = 1.0f;
    float engineBus_ = 1.0f;
    bool muted_ = false;
};

}  // namespace engine
