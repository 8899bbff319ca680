#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBus.h"
#include "engine/audio/CommandRing.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioDevice;
class SoundBank;

// Sound for the running game: named sounds played once or looped, mixed under a master volume,
// a volume per bus and a mute switch. Reached with Engine::current().ensureSystem<AudioSystem>().
//
// The mix goes nowhere until it is sent somewhere: to SDL's audio device (openDevice: mixed on
// SDL's thread, fed through a lock-free command ring, so a frame never waits on sound) or to a
// WAV file (startCapture: mixed at the end of every frame, as many samples as the frame lasted,
// so a headless run sounds the same every time). Headless runs that do neither mix nothing and
// need no audio device.
class AudioSystem : public EngineSystem {
public:
    using LoopId = int;  // 0 is no loop

    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& current();

    // Volumes are clamped to 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    void setBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const { return bus == AudioBus::Engine ? engineBus_ : effectsBus_; }
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // A one-shot sound by name; an unknown name plays nothing. Pan runs from -1 (left) to 1 (right).
    void play(std::string_view sound, AudioBus bus = AudioBus::Effects, float gain = 1.0f, float pitch = 1.0f,
              float pan = 0.0f);
    // A looping sound, changed or stopped through its id.
    LoopId startLoop(std::string_view sound, AudioBus bus, float gain = 1.0f, float pitch = 1.0f);
    void setLoop(LoopId id, float gain, float pitch);
    void stopLoop(LoopId id);

    // Outputs. False (and still silent) when the device or the file does not open.
    bool openDevice(std::string* error = nullptr);
    bool startCapture(const std::string& wavFile);
    bool finishCapture();  // false when the file could not be written in full
    // Whole seconds of sound a capture file can hold.
    static uint64_t longestCapture();
    bool deviceOpen() const { return device_ != nullptr; }
    bool capturing() const { return wav_.isOpen(); }

    // The mixer, read by tests of a captured run (it runs on the game's thread then).
    const Mixer& mixer() const { return mixer_; }
    size_t commandsDropped() const { return ring_.dropped(); }

    void endFrame() override;

private:
    void send(const AudioCommand& c);
    void sendLoops();  // the live loops, to an output just opened
    static void fillFromDevice(void* self, float* out, size_t frames);
    void drainCommands();
    // The loops running now, kept on this side so that an output opened later hears them too.
    struct LiveLoop {
        LoopId id = 0;
        int16_t sound = -1;
        AudioBus bus = AudioBus::Effects;
        float gain = 0.0f, pitch = 1.0f;
    };
    LiveLoop* liveLoop(LoopId id);
    static constexpr size_t kLiveLoops = 64;

    const SoundBank& bank_;
    float master_ = 1.0f;
    float effectsBus_ = 1.0f;
    float engineBus_ = 1.0f;
    bool muted_ = false;
    LoopId lastLoop_ = 0;
    std::array<LiveLoop, kLiveLoops> loops_{};

    Mixer mixer_;
    CommandRing ring_;
    std::unique_ptr<AudioDevice> device_;
    WavWriter wav_;
    double captureStart_ = 0.0;
    long long captured_ = 0;  // frames written
    std::array<float, 2 * Mixer::kBlock> block_{};
};

}  // namespace engine
