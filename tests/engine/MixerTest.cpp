// The mixer's voice pool, loops, buses and volumes, on a small bank of plain shapes; and the audio
// system's own bookkeeping with no output open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <stdlib.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"

namespace engine_mixer_test {

using engine::AudioBus;
using engine::AudioCommand;
using engine::Mixer;

// Positions in the list testBank() builds, since commands name a sound by its index: reordering
// that list means changing these too.
constexpr int kBeep = 0, kHum = 1, kTick = 2;

// A 0.1 s one-shot, a looped 0.05 s hum and a loop of three samples, all a constant 0.5: what
// comes out is the gains.
const engine::SoundBank& testBank() {
    // Built on the first call and shared by all tests, so the reference stays good for the whole
    // run. At 48000 samples a second, 4800 samples make the 0.1 s and 2400 the 0.05 s.
    static const engine::SoundBank bank({{"beep", std::vector<float>(4800, 0.5f), false},
                                         {"hum", std::vector<float>(2400, 0.5f), true},
                                         {"tick", std::vector<float>(3, 0.5f), true}});
    return bank;
}

// The cast is needed because braces refuse to narrow a run-time int to int16_t. The loop id is 0,
// and pitch keeps the command's own default.
AudioCommand play(int sound, AudioBus bus = AudioBus::Effects, float gain = 1.0f) {
    return {AudioCommand::Kind::Play, bus, static_cast<int16_t>(sound), 0, gain};
}
AudioCommand loop(int32_t id, AudioBus bus = AudioBus::Effects, float gain = 1.0f) {
    return {AudioCommand::Kind::StartLoop, bus, kHum, id, gain};
}
// The id alone picks the loop to stop; -1 stands in for a sound, as no sound is started.
AudioCommand stop(int32_t id) { return {AudioCommand::Kind::StopLoop, AudioBus::Effects, -1, id}; }

// The loudest sample of `seconds` of the mix, after `settle` seconds to let gains glide.
float peak(Mixer& m, double seconds, double settle = 0.05) {
    // Two floats per frame, and room for the longer of the two mixes, because both write from the
    // start of the same buffer. With seconds 0.01 and settle 0.05, the settling part sets the
    // size.
    std::vector<float> buf(2 * static_cast<size_t>(Mixer::kRate * std::max(seconds, settle)));
    m.mix(buf.data(), static_cast<size_t>(Mixer::kRate * settle));
    const size_t n = static_cast<size_t>(Mixer::kRate * seconds);
    // Overwrites the settling part, so only this stretch is measured. Both mixes move the voices
    // on: a call with 0.1 and the default settle plays 0.15 s of sound.
    m.mix(buf.data(), n);
    float top = 0.0f;
    for (size_t i = 0; i < 2 * n; ++i) top = std::max(top, std::fabs(buf[i]));
    return top;
}

// Loops are started before the one-shots. `taken` counts one-shots cut off to make room, `refused`
// the sounds that got no voice at all.
struct VoicePoolCase {
    const char* name;
    int loops, oneShots;
    int active, loopsLeft;
    uint64_t taken, refused;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const VoicePoolCase& c, std::ostream* os) { *os << c.name; }

class MixerPool : public ::testing::TestWithParam<VoicePoolCase> {};

TEST_P(MixerPool, RunsOutOfVoicesGracefully) {
    const VoicePoolCase& c = GetParam();
    Mixer m(testBank());
    // Ids start at 1 and differ, so each loop is a separate one. Nothing is mixed until the counts
    // are read, so no beep can end and free its voice early.
    for (int i = 0; i < c.loops; ++i) m.apply(loop(i + 1));
    for (int i = 0; i < c.oneShots; ++i) m.apply(play(kBeep));
    EXPECT_EQ(m.activeVoices(), c.active);
    EXPECT_EQ(m.loopVoices(), c.loopsLeft);
    EXPECT_EQ(m.voicesTaken(), c.taken);
    EXPECT_EQ(m.soundsRefused(), c.refused);
    // A full pool still mixes, and stays in range however many voices add up.
    EXPECT_LE(peak(m, 0.01), 1.0f);
}

// In LoopsKeepTheirVoices one voice is left for four beeps: the first finds it free and the other
// three each take it from the beep before, so 3 are taken and no loop is lost. With nothing but
// loops in the pool there is no one-shot to take from, so the same beeps count as refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerPool,
    ::testing::Values(VoicePoolCase{"RoomForAll", 2, 5, 7, 2, 0, 0},
                      VoicePoolCase{"OneShotsBeyondThePoolTakeTheOldest", 0, Mixer::kVoices + 5, Mixer::kVoices, 0, 5, 0},
                      VoicePoolCase{"LoopsKeepTheirVoices", Mixer::kVoices - 1, 4, Mixer::kVoices, Mixer::kVoices - 1, 3, 0},
                      VoicePoolCase{"AllLoopsRefuseMore", Mixer::kVoices, 3, Mixer::kVoices, Mixer::kVoices, 0, 3},
                      VoicePoolCase{"LoopsBeyondThePoolAreRefused", Mixer::kVoices + 1, 0, Mixer::kVoices, Mixer::kVoices, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mixer, ALoopTakesTheOldestOneShotWhenThePoolIsFull) {
    Mixer m(testBank());
    for (int i = 0; i < Mixer::kVoices; ++i) m.apply(play(kBeep));
    m.apply(loop(7));
    EXPECT_EQ(m.loopVoices(), 1);
    EXPECT_EQ(m.voicesTaken(), 1u);
    EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
}

TEST(Mixer, AOneShotEndsAndFreesItsVoice) {
    Mixer m(testBank());
    m.apply(play(kBeep, AudioBus::Effects, 0.5f));
    // No settling, as the beep is short: 0.5 samples at gain 0.5 give 0.25.
    EXPECT_NEAR(peak(m, 0.01, 0.0), 0.25f, 1e-3f);
    peak(m, 0.1);  // past its 0.1 s
    EXPECT_EQ(m.activeVoices(), 0);
    EXPECT_EQ(peak(m, 0.01), 0.0f);
}

TEST(Mixer, LoopsPlayOnUntilStoppedThenFadeOut) {
    Mixer m(testBank());
    m.apply(loop(3));
    EXPECT_NEAR(peak(m, 0.2), 0.5f, 1e-3f) << "four times round the 0.05 s loop, no gap";
    m.apply(stop(3));
    // Measured from the very first frame after the stop, because the default settling would skip
    // the fade.
    EXPECT_GT(peak(m, 0.001, 0.0), 0.0f) << "a stop fades rather than clicks";
    EXPECT_EQ(peak(m, 0.05), 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);
    // What is stopped stays stopped; stopping it again or an unknown id changes nothing.
    m.apply({AudioCommand::Kind::SetLoop, AudioBus::Effects, -1, 3, 1.0f, 1.0f});
    m.apply(stop(3));
    m.apply(stop(99));
    EXPECT_EQ(peak(m, 0.05), 0.0f);
}

TEST(Mixer, SetLoopChangesGainAndPitchOfThatLoopOnly) {
    Mixer m(testBank());
    m.apply(loop(1, AudioBus::Effects, 0.2f));
    m.apply(loop(2, AudioBus::Effects, 0.2f));
    m.apply({AudioCommand::Kind::SetLoop, AudioBus::Effects, -1, 2, 0.6f, 2.0f});
    // 0.5 * (0.2 + 0.6) = 0.4. Had both loops changed it would be 0.6, had neither 0.2. The
    // samples are constant, so the doubled pitch does not alter the level.
    EXPECT_NEAR(peak(m, 0.05, 0.1), 0.5f * (0.2f + 0.6f), 1e-3f);
}

TEST(Mixer, AHighPitchStepsRoundAShortLoopWithoutLeavingIt) {
    Mixer m(testBank());
    // Pitch 4 asks for steps longer than the whole loop of 3 samples: from position 2 a step lands
    // on 6, and taking off one length leaves 3, still past the end.
    m.apply({AudioCommand::Kind::StartLoop, AudioBus::Effects, kTick, 1, 1.0f, 4.0f});
    EXPECT_NEAR(peak(m, 0.05, 0.1), 0.5f, 1e-3f);
    EXPECT_LT(m.voice(0).position, 3.0);
}

TEST(Mixer, UnknownSoundsPlayNothing) {
    Mixer m(testBank());
    m.apply(play(-1));
    // size() is one past the last valid index, the nearest wrong value above as -1 is below.
    m.apply(play(testBank().size()));
    EXPECT_EQ(m.activeVoices(), 0);
}

struct MixSilenceCase {
    const char* name;
    AudioCommand change;
    AudioBus soundOn;
    bool silent;
};
void PrintTo(const MixSilenceCase& c, std::ostream* os) { *os << c.name; }

class MixerSilence : public ::testing::TestWithParam<MixSilenceCase> {};

TEST_P(MixerSilence, TurnedDownIsSilent) {
    const MixSilenceCase& c = GetParam();
    Mixer m(testBank());
    // The loop is already sounding when the change arrives, so the gain has to glide down; the 0.1
    // s of settling leaves time for it to reach exactly zero.
    m.apply(loop(1, c.soundOn));
    m.apply(c.change);
    const float p = peak(m, 0.05, 0.1);
    if (c.silent) EXPECT_EQ(p, 0.0f);
    else EXPECT_NEAR(p, 0.5f, 1e-3f);
}

// SetMuted reads its gain as a switch, 1 for muted and 0 for not. Its command names the Effects
// bus while the loop plays on Engine, so muting has to work across buses.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerSilence,
    ::testing::Values(
        MixSilenceCase{"Muted", {AudioCommand::Kind::SetMuted, AudioBus::Effects, -1, 0, 1.0f}, AudioBus::Engine, true},
        MixSilenceCase{"Unmuted", {AudioCommand::Kind::SetMuted, AudioBus::Effects, -1, 0, 0.0f}, AudioBus::Engine, false},
        MixSilenceCase{"MasterAtZero", {AudioCommand::Kind::SetMaster, AudioBus::Effects, -1, 0, 0.0f}, AudioBus::Effects, true},
        MixSilenceCase{"EffectsBusAtZero", {AudioCommand::Kind::SetBus, AudioBus::Effects, -1, 0, 0.0f}, AudioBus::Effects, true},
        MixSilenceCase{"EngineBusAtZeroLeavesEffects", {AudioCommand::Kind::SetBus, AudioBus::Engine, -1, 0, 0.0f},
                    AudioBus::Effects, false},
        MixSilenceCase{"EngineBusAtZero", {AudioCommand::Kind::SetBus, AudioBus::Engine, -1, 0, 0.0f}, AudioBus::Engine, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mixer, LoudSumsAreClippedToFullScale) {
    Mixer m(testBank());
    // Unclipped, the sum would be 8 * 0.5 * 4 = 16.
    for (int i = 0; i < 8; ++i) m.apply(loop(i + 1, AudioBus::Effects, 4.0f));
    EXPECT_EQ(peak(m, 0.05), 1.0f);
}

struct AudioVolumeCase {
    const char* name;
    float set, kept;
};
void PrintTo(const AudioVolumeCase& c, std::ostream* os) { *os << c.name; }

class AudioVolume : public ::testing::TestWithParam<AudioVolumeCase> {};

TEST_P(AudioVolume, IsClampedToZeroToOne) {
    const AudioVolumeCase& c = GetParam();
    // The engine comes before current() and outlives every use of the reference.
    engine::Engine e;
    auto& audio = engine::AudioSystem::current();
    audio.setMasterVolume(c.set);
    audio.setBusVolume(AudioBus::Effects, c.set);
    audio.setBusVolume(AudioBus::Engine, c.set);
    EXPECT_EQ(audio.masterVolume(), c.kept);
    EXPECT_EQ(audio.busVolume(AudioBus::Effects), c.kept);
    EXPECT_EQ(audio.busVolume(AudioBus::Engine), c.kept);
}

// NaN needs its own case: its comparisons are all false, so a plain std::clamp would hand it back
// unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, AudioVolume,
                         ::testing::Values(AudioVolumeCase{"Below", -0.5f, 0.0f}, AudioVolumeCase{"Inside", 0.25f, 0.25f},
                                           AudioVolumeCase{"Above", 3.0f, 1.0f},
                                           AudioVolumeCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           AudioVolumeCase{"Infinite", std::numeric_limits<float>::infinity(), 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSystem, WithNoOutputMixesNothingButHandsOutLoopIds) {
    engine::Engine e;
    auto& audio = engine::AudioSystem::current();
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_FALSE(audio.capturing());
    audio.play("crash");
    const auto a = audio.startLoop("engine-soft", AudioBus::Engine);
    // Even an unknown name gets a nonzero id of its own, so callers can pass it to setLoop or
    // stopLoop without checking.
    const auto b = audio.startLoop("no such sound", AudioBus::Effects);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(a, b);
    audio.setLoop(a, 1.0f, 1.0f);
    audio.stopLoop(b);
    // Frames run so that queued commands get their turn before the voices and drops are counted.
    for (int i = 0; i < 3; ++i) e.frame(1.0 / 60.0);
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
    EXPECT_EQ(audio.commandsDropped(), 0u);
}

TEST(AudioSystem, PlaysThroughAnSdlDeviceOnItsOwnThread) {
    // SDL's dummy driver: a real device thread pulling the mix, with no sound card needed.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The inner block destroys the engine, and with it the device, before the driver variable
        // is unset.
        engine::Engine e;
        auto& audio = engine::AudioSystem::current();
        audio.setMuted(true);
        ASSERT_TRUE(audio.openDevice());
        EXPECT_TRUE(audio.deviceOpen());
        EXPECT_FALSE(audio.startCapture("/tmp/never.wav")) << "one output at a time";
        const auto engineNote = audio.startLoop("engine-soft", AudioBus::Engine, 0.5f);
        // Two commands a frame while the device thread is pulling, with pitch rising from 1.0 to
        // 1.29; the drop count below shows that the queue kept up.
        for (int i = 0; i < 30; ++i) {
            audio.play("click");
            audio.setLoop(engineNote, 0.5f, 1.0f + 0.01f * static_cast<float>(i));
            e.frame(1.0 / 60.0);
        }
        audio.stopLoop(engineNote);
        EXPECT_EQ(audio.commandsDropped(), 0u);
    }  // closing waits for SDL's thread to leave the mixer
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace engine_mixer_test
