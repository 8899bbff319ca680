#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

// Writes interleaved float frames to a 16-bit PCM WAV file as they come; the sizes in the header
// are filled in on close. Writing allocates nothing (one fixed conversion buffer).
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // The most sample bytes a file can hold: its header counts them, and the whole file, in 32 bits.
    static constexpr uint64_t kMaxDataBytes = 0xffffffffu - 36;
    // Whole seconds of sound at that rate that fit in a file.
    static uint64_t longestSeconds(int rate, int channels) {
        return kMaxDataBytes / (static_cast<uint64_t>(rate) * static_cast<uint64_t>(channels) * 2);
    }

    bool open(const std::string& path, int rate, int channels);
    // Sound past kMaxDataBytes is not written, and close then fails: a file whose header wrapped
    // around would lie about its length.
    void write(const float* interleaved, size_t frames);
    // False when anything failed to reach the file.
    bool close();
    bool isOpen() const { return file_ != nullptr; }

private:
    void header(uint32_t dataBytes);

    std::FILE* file_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
    std::array<uint8_t, 4096> buffer_{};
};

}  // namespace engine
