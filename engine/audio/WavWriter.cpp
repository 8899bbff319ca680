/*
 * Turns float samples into 16-bit ones behind a 44-byte RIFF header. Opening writes that header
 * with a length of zero to hold its place, each write appends samples and counts their bytes, and
 * closing seeks back to write the header again with the real count. Failures on the way gather in
 * one flag, which close reports.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>

namespace engine {

namespace {
// Low byte first on any machine, as WAV wants; the returned pointer is where the next field goes.
uint8_t* put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    return p + 2;
}
uint8_t* put32(uint8_t* p, uint32_t v) { return put16(put16(p, v & 0xffff), v >> 16); }
uint8_t* tag(uint8_t* p, const char* t) {
    std::copy(t, t + 4, p);
    return p + 4;
}
}  // namespace

bool WavWriter::open(const std::string& path, int rate, int channels) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    rate_ = rate;
    channels_ = channels;
    dataBytes_ = 0;
    failed_ = false;
    header(0);
    return true;
}

void WavWriter::header(uint32_t dataBytes) {
    uint8_t h[44];
    uint8_t* p = tag(h, "RIFF");
    // RIFF counts what follows its first 8 bytes: 44 - 8 = 36 bytes of header, then the samples.
    p = put32(p, 36 + dataBytes);
    p = tag(p, "WAVE");
    p = tag(p, "fmt ");
    p = put32(p, 16);
    p = put16(p, 1);  // PCM
    p = put16(p, static_cast<uint32_t>(channels_));
    p = put32(p, static_cast<uint32_t>(rate_));
    p = put32(p, static_cast<uint32_t>(rate_ * channels_ * 2));
    p = put16(p, static_cast<uint32_t>(channels_ * 2));
    p = put16(p, 16);
    p = tag(p, "data");
    put32(p, dataBytes);
    failed_ |= std::fwrite(h, 1, sizeof h, file_) != sizeof h;
}

void WavWriter::write(const float* interleaved, size_t frames) {
    if (!file_) return;
    size_t left = frames * static_cast<size_t>(channels_);
    while (left > 0) {
        // Two bytes a sample, so the 4096-byte buffer takes 2048 samples a pass.
        const size_t n = std::min(left, buffer_.size() / 2);
        if (dataBytes_ + 2 * n > kMaxDataBytes) {
            failed_ = true;
            return;
        }
        uint8_t* p = buffer_.data();
        for (size_t i = 0; i < n; ++i) {
            // Rounded half away from zero, inline: a library call a sample costs more than the mix.
            const float v = std::clamp(interleaved[i], -1.0f, 1.0f) * 32767.0f;
            // The cast cuts toward zero: 0.5 becomes 16383.5, then 16384.
            p = put16(p, static_cast<uint16_t>(static_cast<int16_t>(v + (v < 0.0f ? -0.5f : 0.5f))));
        }
        failed_ |= std::fwrite(buffer_.data(), 1, 2 * n, file_) != 2 * n;
        dataBytes_ += 2 * n;
        interleaved += n;
        left -= n;
    }
}

bool WavWriter::close() {
    // With nothing open, this repeats the last result.
    if (!file_) return !failed_;
    if (std::fseek(file_, 0, SEEK_SET) == 0) header(static_cast<uint32_t>(dataBytes_));
    else failed_ = true;
    failed_ |= std::fclose(file_) != 0;
    file_ = nullptr;
    return !failed_;
}

}  // namespace engine
