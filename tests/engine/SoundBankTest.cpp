// The synthesised sounds the game asks for by name, and the WAV files the mix is written to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavWriter.h"

namespace engine_sound_bank_test {

struct GameSoundCase {
    const char* name;
    bool looped;
    float minSeconds, maxSeconds;
};
// GoogleTest picks this up by argument lookup and shows the sound's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const GameSoundCase& c, std::ostream* os) { *os << c.name; }

// Compares neighbours only, leaving out the jump from last back to first; a vector with fewer than
// two samples gives 0.
float largestStep(const std::vector<float>& s) {
    float step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

// Lowest byte first: 80 BB 00 00 reads as 48000. The top byte is widened to unsigned before its
// shift, because a byte promotes to int and a value from 0x80 up would not fit there. The caller
// must make sure that at + 3 is within the vector.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

class GameSound : public ::testing::TestWithParam<GameSoundCase> {};

TEST_P(GameSound, IsThereAudibleAndInRange) {
    const GameSoundCase& c = GetParam();
    const engine::SoundBank& bank = engine::SoundBank::standard();
    const int i = bank.find(c.name);
    // find gives a negative index for an unknown name, so the test has to stop before at uses it.
    ASSERT_GE(i, 0);
    const engine::Sound& s = bank.at(i);
    EXPECT_EQ(s.looped, c.looped);
    // Length at 48000 samples a second: 24000 samples make 0.5 s.
    const float seconds = static_cast<float>(s.samples.size()) / 48000.0f;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    float peak = 0.0f;
    for (float v : s.samples) {
        // Has to be checked before the peak: std::max(peak, NaN) keeps the old peak, so a NaN
        // would slip through the range checks below.
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
    // The extra 1% allows for rounding: a largest step of 0.1 permits a wrap of 0.101. For a
    // one-shot with a peak of 0.8 the last sample must stay under 0.04.
    if (c.looped) {
        // The wrap from the last sample to the first is no bigger a step than the sound takes anyway.
        EXPECT_LE(std::fabs(s.samples.front() - s.samples.back()), largestStep(s.samples) * 1.01f);
    } else {
        // A one-shot ends quietly, so cutting it off there does not click.
        EXPECT_LT(std::fabs(s.samples.back()), 0.05f * peak);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GameSound,
                         ::testing::Values(GameSoundCase{"engine-soft", true, 0.5f, 2.0f}, GameSoundCase{"engine-hard", true, 0.5f, 2.0f},
                                           GameSoundCase{"squeal", true, 0.5f, 2.0f}, GameSoundCase{"rain", true, 1.0f, 5.0f},
                                           GameSoundCase{"crash", false, 0.2f, 1.0f}, GameSoundCase{"explosion", false, 1.0f, 3.0f},
                                           GameSoundCase{"whoosh", false, 0.2f, 1.0f}, GameSoundCase{"fuel", false, 0.3f, 1.0f},
                                           GameSoundCase{"checkpoint", false, 0.3f, 1.5f}, GameSoundCase{"beep", false, 0.05f, 0.5f},
                                           GameSoundCase{"go", false, 0.2f, 1.0f}, GameSoundCase{"click", false, 0.01f, 0.1f},
                                           GameSoundCase{"pass", false, 0.5f, 1.5f}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may hold only letters, digits and underscores, so
                             // "engine-soft" is listed as "engine_soft".
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

TEST(SoundBank, NamesKnownBeforeTheSoundsAreMadeAreTheNamesTheyBear) {
    // A bank finds sounds by the names it was given before making them; a maker whose sound is
    // named otherwise would leave that sound unplayable once made.
    const engine::SoundBank bank(engine::SoundSynth::makers());
    // Indices in the order of makers(); the second loop walks the same order with i to pair each
    // maker with its index.
    std::vector<int> before;
    for (const auto& m : engine::SoundSynth::makers()) before.push_back(bank.find(m.name));
    bank.ensureMade();
    size_t i = 0;
    for (const auto& m : engine::SoundSynth::makers()) {
        ASSERT_GE(before[i], 0) << m.name;
        // Making the sounds must not move them: an index looked up earlier has to stay good
        // afterwards.
        EXPECT_EQ(bank.find(m.name), before[i]) << m.name;
        EXPECT_EQ(bank.at(before[i]).name, m.name);
        EXPECT_FALSE(bank.at(before[i]).samples.empty()) << m.name;
        ++i;
    }
}

TEST(SoundBank, UnknownNamesAreNotFound) {
    EXPECT_EQ(engine::SoundBank::standard().find("no such sound"), -1);
    EXPECT_EQ(engine::SoundBank::standard().find(""), -1);
}

TEST(WavWriter, WritesAHeaderThatNamesItsSamples) {
    // The process id keeps test runs going on at the same time from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() / ("overtake-wav-" + std::to_string(::getpid()) + ".wav");
    engine::WavWriter w;
    ASSERT_TRUE(w.open(file.string(), 48000, 2));
    const std::vector<float> frames{0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f};  // three frames, the last past full scale
    // The count is in frames, not floats: 3 frames of 2 channels read 6 values.
    w.write(frames.data(), 3);
    ASSERT_TRUE(w.close());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    // A 44-byte header plus 6 samples of 2 bytes. It stops the test on a mismatch because the
    // checks below index straight into the bytes.
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 56 - 8 = 48.
    EXPECT_EQ(le32(b, 4), 36u + 12u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(b, 24), 48000u);
    // Bytes per second: 48000 frames of 2 channels with 2 bytes each, 192000.
    EXPECT_EQ(le32(b, 28), 48000u * 4);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(le32(b, 40), 12u);
    // Joins the low and high byte, and the cast restores the sign: 01 80 is 0x8001, which becomes
    // -32767.
    const auto sample = [&](size_t i) { return static_cast<int16_t>(b[44 + 2 * i] | b[45 + 2 * i] << 8); };
    // Full scale is 32767 both ways, so -32768 does not appear. 0.5 gives 16383.5, rounded to
    // 16384, and the out-of-range 2.0 and -3.0 are held at the limits instead of wrapping round.
    const std::vector<int16_t> expected{0, 32767, -32767, 16384, 32767, -32767};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sample(i), expected[i]) << "sample " << i;
}

TEST(WavWriter, RefusesAFileItCannotMake) {
    engine::WavWriter w;
    EXPECT_FALSE(w.open("/nonexistent-folder/x.wav", 48000, 2));
    // A failed open must leave the writer closed, so that isOpen can be relied on afterwards.
    EXPECT_FALSE(w.isOpen());
}

}  // namespace engine_sound_bank_test
