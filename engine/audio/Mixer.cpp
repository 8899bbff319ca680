/*
 * Plays the bank's sounds on a fixed set of voices and sums them into stereo. apply() starts
 * voices or changes their targets; mix() cuts a request into blocks, and for each one mixBlock()
 * works out the bus gains first, then adds every sounding voice through them. A voice is free when
 * its sound pointer is null, which happens when a one-shot runs out or a stopped loop has faded.
 * There is no locking, so apply() and mix() must not run at the same time.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Sound.h"
#include "engine/audio/SoundBank.h"

namespace engine {

namespace {
// Gains glide with a 4 ms time constant: quick enough to follow the game, slow enough not to click.
const float kGlide = 1.0f - std::exp(-1.0f / (0.004f * Mixer::kRate));
// A glide only creeps toward zero, so a stopping loop counts as finished below this gain, about
// -80 dB.
constexpr float kSilent = 1e-4f;

// One whole sample in 32.32 fixed point: the upper 32 bits index a sample, the lower 32 hold the
// fraction toward the next.
constexpr double kFixedOne = 4294967296.0;

// Adds one voice to `frames` stereo frames of `out`; true when a one-shot ran out. With `glide`
// the gain moves toward its target sample by sample, else it holds (most voices, most blocks).
template <bool glide>
bool addVoice(const float* data, size_t n, bool looped, uint64_t& pos, uint64_t step, uint64_t end, float& g,
              float target, const float* ramp, float left, float right, float* out, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        if constexpr (glide) g += (target - g) * kGlide;
        const auto at = static_cast<size_t>(pos >> 32);
        const float frac = static_cast<float>(static_cast<uint32_t>(pos)) * (1.0f / 4294967296.0f);
        const float a = data[at];
        // The last sample of a loop blends toward the first, so the wrap is interpolated like any
        // other step; a one-shot blends toward zero.
        const float next = at + 1 < n ? data[at + 1] : (looped ? data[0] : 0.0f);
        const float x = (a + (next - a) * frac) * g * ramp[i];
        out[2 * i] += x * left;
        out[2 * i + 1] += x * right;
        pos += step;
        if (pos >= end) {
            if (!looped) return true;
            while (pos >= end) pos -= end;  // a pitch may step past a very short loop
        }
    }
    return false;
}

size_t busIndex(AudioBus b) { return b == AudioBus::Engine ? 1 : 0; }
// NaN takes the lower bound, which is silence for a gain but hard left for a pan.
float clamped(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }
}  // namespace

void Mixer::apply(const AudioCommand& c) {
    switch (c.kind) {
    case AudioCommand::Kind::Play:
    case AudioCommand::Kind::StartLoop: {
        // The bank's at() does not check its index, so a bad one has to stop here.
        if (c.sound < 0 || c.sound >= bank_.size()) return;
        const bool loop = c.kind == AudioCommand::Kind::StartLoop;
        Voice* v = freeVoice();
        if (!v) {
            ++refused_;
            return;
        }
        const float gain = clamped(c.gain, 0.0f, 4.0f);
        // A one-shot starts at full gain (its attack is in its samples); a loop fades in.
        *v = Voice{&bank_.at(c.sound), c.bus, 0.0, clamped(c.pitch, 0.05f, 4.0f), loop ? 0.0f : gain, gain,
                   clamped(c.pan, -1.0f, 1.0f), loop ? c.loop : 0, false, ++starts_};
        return;
    }
    case AudioCommand::Kind::SetLoop:
        // A stopping loop takes no new target, which would undo its fade.
        if (Voice* v = loopVoice(c.loop); v && !v->stopping) {
            v->target = clamped(c.gain, 0.0f, 4.0f);
            v->pitch = clamped(c.pitch, 0.05f, 4.0f);
        }
        return;
    case AudioCommand::Kind::StopLoop:
        if (Voice* v = loopVoice(c.loop)) {
            // The voice stays in use for the fade: from full gain it takes about 37 ms to fall
            // below kSilent, and mixBlock() then frees it.
            v->stopping = true;
            v->target = 0.0f;
        }
        return;
    case AudioCommand::Kind::SetMaster: master_ = clamped(c.gain, 0.0f, 1.0f); return;
    case AudioCommand::Kind::SetBus: bus_[busIndex(c.bus)] = clamped(c.gain, 0.0f, 1.0f); return;
    case AudioCommand::Kind::SetMuted: muted_ = c.gain != 0.0f; return;
    }
}

void Mixer::setLevels(float master, float effectsBus, float engineBus, bool muted) {
    master_ = clamped(master, 0.0f, 1.0f);
    bus_ = {clamped(effectsBus, 0.0f, 1.0f), clamped(engineBus, 0.0f, 1.0f)};
    muted_ = muted;
    // The ramps start from busHeard_, so placing it on the target leaves the first block nothing
    // to glide over.
    for (size_t b = 0; b < 2; ++b) busHeard_[b] = muted_ ? 0.0f : master_ * bus_[b];
}

Voice* Mixer::freeVoice() {
    Voice* oldest = nullptr;
    for (Voice& v : voices_) {
        if (!v.sound) return &v;
        // A fading loop or a one-shot can make room; a running loop keeps its voice.
        const bool takeable = v.loop == 0 || v.stopping;
        // With no voice free, one-shots started as 7 and 9 and a running loop as 3, the one-shot 7
        // is taken. Null comes back only when all voices hold running loops.
        if (takeable && (!oldest || v.started < oldest->started)) oldest = &v;
    }
    if (oldest) ++taken_;
    return oldest;
}

Voice* Mixer::loopVoice(int32_t id) {
    // One-shots carry loop id 0, so a search for 0 would hit one of them.
    if (id == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.sound && v.loop == id) return &v;
    return nullptr;
}

int Mixer::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound != nullptr; }));
}

int Mixer::loopVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound && v.loop != 0 && !v.stopping; }));
}

void Mixer::mix(float* out, size_t frames) {
    while (frames > 0) {
        // busRamp_ holds kBlock gains, so 1200 frames go as 512, 512 and 176.
        const size_t n = std::min(frames, static_cast<size_t>(kBlock));
        mixBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
}

void Mixer::mixBlock(float* out, size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (size_t b = 0; b < 2; ++b) {
        float heard = busHeard_[b];
        // Master, bus and mute form a single target, so one glide smooths a change in any of them.
        const float target = muted_ ? 0.0f : master_ * bus_[b];
        for (size_t i = 0; i < frames; ++i) busRamp_[b][i] = heard += (target - heard) * kGlide;
        busHeard_[b] = std::fabs(heard - target) < 1e-6f ? target : heard;
    }

    for (Voice& v : voices_) {
        if (!v.sound) continue;
        const std::vector<float>& s = v.sound->samples;
        const size_t n = s.size();
        const double length = static_cast<double>(n);
        // Both must be zero: a loop just started has gain 0 but usually a target above it, and
        // needs mixing to fade in.
        if (v.gain == 0.0f && v.target == 0.0f) {
            // Silent: keep its place in time, mix nothing.
            if (v.stopping) {
                v.sound = nullptr;
                continue;
            }
            v.position += v.pitch * static_cast<double>(frames);
            if (v.position >= length) {
                // At pitch 4 a block moves 2048 samples, which may be several turns of a short
                // loop, hence the remainder.
                if (v.sound->looped) v.position = std::fmod(v.position, length);
                else v.sound = nullptr;
            }
            continue;
        }
        // Equal-power pan, unity in the centre.
        const float angle = (v.pan + 1.0f) * 0.785398163f;
        // Pan -1 gives angle 0, so left is 1.41 and right 0; pan 0 gives 1 on both.
        const float left = std::cos(angle) * 1.41421356f, right = std::sin(angle) * 1.41421356f;
        const float* ramp = busRamp_[busIndex(v.bus)].data();
        // Position in 32.32 fixed point: an integer add a sample instead of a floating one.
        uint64_t pos = static_cast<uint64_t>(v.position * kFixedOne);
        // Pitch 1.5 steps one and a half samples per output frame, so every second frame falls
        // halfway between two samples.
        const auto step = static_cast<uint64_t>(static_cast<double>(v.pitch) * kFixedOne);
        const uint64_t end = static_cast<uint64_t>(n) << 32;
        float g = v.gain;
        const bool ended = g == v.target
                               ? addVoice<false>(s.data(), n, v.sound->looped, pos, step, end, g, v.target, ramp, left, right, out, frames)
                               : addVoice<true>(s.data(), n, v.sound->looped, pos, step, end, g, v.target, ramp, left, right, out, frames);
        v.position = static_cast<double>(pos) / kFixedOne;
        if (ended) v.sound = nullptr;
        // Snapping onto the target lets the next block use the version without glide, and lets a
        // gain of exactly zero reach the silent branch above.
        v.gain = std::fabs(g - v.target) < 1e-6f ? v.target : g;
        if (v.sound && v.stopping && v.gain < kSilent) v.sound = nullptr;
    }

    // Limiting waits until all voices are summed: two at 0.8 reach 1.6 and are cut to 1.
    for (size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
