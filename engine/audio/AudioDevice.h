#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// SDL's audio output: 48 kHz float stereo, pulled by SDL's own thread through `fill`, which must
// never wait on the game. Closing waits for a running callback to return.
class AudioDevice {
public:
    using Fill = void (*)(void* user, float* out, size_t frames);

    // Null, with the reason in `error`, when no device opens (none on the machine, no driver).
    static std::unique_ptr<AudioDevice> open(Fill fill, void* user, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::string& driver() const { return driver_; }

private:
    AudioDevice(Fill fill, void* user) : fill_(fill), user_(user) {}
    static void callback(void* self, uint8_t* stream, int bytes);

    Fill fill_;
    void* user_;
    uint32_t id_ = 0;
    std::string driver_;
};

}  // namespace engine
