#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(SoundSynth::kRate);

size_t samplesOf(float seconds) { return static_cast<size_t>(seconds * kRate); }

// xorshift32: the same noise every run.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// Chamberlin state-variable filter: low and band outputs at a cutoff that may move per sample.
struct StateVariable {
    float low = 0.0f, band = 0.0f;
    float bandpass(float in, float cutoffHz, float q) {
        const float f = 2.0f * std::sin(3.14159265f * std::min(cutoffHz, kRate / 6.0f) / kRate);
        low += f * band;
        const float high = in - low - band / q;
        band += f * high;
        return band;
    }
};

struct OnePole {
    float y = 0.0f;
    float lowpass(float in, float cutoffHz) {
        const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
        y += a * (in - y);
        return y;
    }
};

// Scales to a peak of `peak`.
void normalise(std::vector<float>& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top > 0.0f)
        for (float& v : s) v *= peak / top;
}

// A loop whose end runs into its start: the last `fade` samples are blended with what came just
// before the start, which makes the wrap as smooth as any other sample step.
void closeLoop(std::vector<float>& s, size_t fade) {
    const size_t n = s.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * t + s[n + i] * (1.0f - t);
    }
    s.resize(n);
}

// Short attack, exponential decay.
float strike(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    return std::min(1.0f, t / attack) * std::exp(-t / decay);
}

float chimeNote(float t, float hz) {
    return (std::sin(kTwoPi * hz * t) + 0.25f * std::sin(kTwoPi * 2.0f * hz * t) +
            0.08f * std::sin(kTwoPi * 3.0f * hz * t)) *
           strike(t, 0.004f, 0.22f);
}

// `seconds` of a sound from its value at each time t; scaled to a peak of `peak`.
template <class F>
Sound render(const char* name, float seconds, bool looped, float peak, F&& at) {
    Sound s{name, std::vector<float>(samplesOf(seconds)), looped};
    for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = at(static_cast<float>(i) / kRate);
    normalise(s.samples, peak);
    return s;
}

// The engine's note: harmonics of 50 Hz (a second of them loops exactly) with a 25 Hz firing
// throb; `harmonics` and `tilt` set how buzzy it is.
Sound engineNote(const char* name, int harmonics, float tilt, float throb) {
    return render(name, 1.0f, true, 0.5f, [=](float t) {
        float v = 0.0f;
        for (int k = 1; k <= harmonics; ++k) v += std::sin(kTwoPi * 50.0f * k * t + 0.7f * k) / std::pow(float(k), tilt);
        return v * (1.0f - throb * (0.5f + 0.5f * std::sin(kTwoPi * 25.0f * t)));
    });
}

// A plain tone with a quick rise and a short release.
Sound tone(const char* name, float seconds, float hz, float peak) {
    return render(name, seconds, false, peak, [=](float t) {
        const float env = std::min({1.0f, t / 0.005f, (seconds - t) / 0.03f});
        return (std::sin(kTwoPi * hz * t) + 0.2f * std::sin(kTwoPi * 2.0f * hz * t)) * env;
    });
}

}  // namespace

const std::vector<SoundSynth::Maker>& SoundSynth::makers() {
    static const std::vector<Maker> list{
        {"engine-soft", engineSoft}, {"engine-hard", engineHard}, {"squeal", squeal}, {"rain", rain},
        {"crash", crash},           {"explosion", explosion},     {"whoosh", whoosh}, {"fuel", fuelChime},
        {"checkpoint", checkpointChime}, {"beep", beep},          {"go", go},         {"click", click},
        {"pass", pass}};
    return list;
}

std::vector<Sound> SoundSynth::all() {
    std::vector<Sound> v;
    for (const Maker& m : makers()) v.push_back(m.make());
    return v;
}

Sound SoundSynth::engineSoft() { return engineNote("engine-soft", 5, 1.8f, 0.35f); }
Sound SoundSynth::engineHard() { return engineNote("engine-hard", 24, 0.9f, 0.55f); }

Sound SoundSynth::squeal() {
    // Two close partials wobbling at 6 Hz over a band of hiss; whole cycles in a second, so it loops.
    NoiseSource noise(11);
    StateVariable band;
    return render("squeal", 1.0f, true, 0.45f, [&](float t) {
        const float wobble = std::sin(kTwoPi * 6.0f * t);
        const float tone = std::sin(kTwoPi * 1100.0f * t + 3.0f * wobble) + 0.6f * std::sin(kTwoPi * 1650.0f * t + 4.0f * wobble);
        return tone + 0.8f * band.bandpass(noise.next(), 2500.0f, 3.0f);
    });
}

Sound SoundSynth::rain() {
    // Hiss between 400 Hz and 5 kHz with drops: short, random, bright ticks.
    const size_t fade = samplesOf(0.25f);
    Sound s{"rain", std::vector<float>(samplesOf(3.0f) + fade), true};
    NoiseSource noise(23);
    StateVariable hiss, drop;
    OnePole body;
    float dropEnv = 0.0f;
    for (auto& v : s.samples) {
        const float n = noise.next();
        const float h = body.lowpass(hiss.bandpass(n, 1800.0f, 0.5f), 5000.0f);
        if (noise.next() > 0.9985f) dropEnv = 0.6f + 0.4f * noise.next();
        dropEnv *= 0.995f;
        v = h + dropEnv * drop.bandpass(n, 4000.0f, 4.0f);
    }
    closeLoop(s.samples, fade);
    normalise(s.samples, 0.4f);
    return s;
}

Sound SoundSynth::crash() {
    // A low thump that drops in pitch, under a burst of dull noise and a metallic ring.
    NoiseSource noise(31);
    OnePole dull;
    float phase = 0.0f;
    return render("crash", 0.7f, false, 0.9f, [&](float t) {
        phase += kTwoPi * (45.0f + 70.0f * std::exp(-t / 0.05f)) / kRate;
        const float thump = std::sin(phase) * strike(t, 0.002f, 0.16f);
        const float burst = dull.lowpass(noise.next(), 1400.0f) * strike(t, 0.001f, 0.09f);
        const float ring = std::sin(kTwoPi * 523.0f * t) * std::sin(kTwoPi * 797.0f * t) * strike(t, 0.001f, 0.12f);
        return thump + 2.5f * burst + 0.3f * ring;
    });
}

Sound SoundSynth::explosion() {
    NoiseSource noise(37);
    OnePole rumble, crackle;
    return render("explosion", 2.0f, false, 0.95f, [&](float t) {
        const float n = noise.next();
        const float low = rumble.lowpass(n, 180.0f + 1800.0f * std::exp(-t / 0.15f)) * strike(t, 0.003f, 0.6f);
        const float hi = crackle.lowpass(n, 4000.0f) * strike(t, 0.001f, 0.07f);
        const float boom = std::sin(kTwoPi * (38.0f + 20.0f * std::exp(-t / 0.2f)) * t) * strike(t, 0.005f, 0.4f);
        return 4.0f * low + 0.8f * hi + boom;
    });
}

Sound SoundSynth::whoosh() {
    // Noise through a band that sweeps up and back down while it swells and fades.
    NoiseSource noise(41);
    StateVariable band;
    return render("whoosh", 0.6f, false, 0.7f, [&](float t) {
        const float swell = std::sin(3.14159265f * t / 0.6f);
        return band.bandpass(noise.next(), 400.0f + 2200.0f * swell, 2.0f) * swell * swell;
    });
}

Sound SoundSynth::fuelChime() {
    // Two rising notes, E6 then B6.
    return render("fuel", 0.8f, false, 0.6f, [](float t) { return chimeNote(t, 1318.5f) + chimeNote(t - 0.09f, 1975.5f); });
}

Sound SoundSynth::checkpointChime() {
    // A rising C major arpeggio, C6 E6 G6 C7.
    return render("checkpoint", 1.0f, false, 0.6f, [](float t) {
        const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
        float v = 0.0f;
        for (int k = 0; k < 4; ++k) v += chimeNote(t - 0.07f * static_cast<float>(k), notes[k]);
        return v;
    });
}

Sound SoundSynth::beep() { return tone("beep", 0.18f, 880.0f, 0.5f); }
Sound SoundSynth::go() { return tone("go", 0.6f, 1760.0f, 0.55f); }

Sound SoundSynth::click() {
    NoiseSource noise(53);
    return render("click", 0.04f, false, 0.4f, [&](float t) {
        return (std::sin(kTwoPi * 2200.0f * t) + 0.4f * noise.next()) * strike(t, 0.0005f, 0.008f);
    });
}

Sound SoundSynth::pass() {
    // A car going by: its engine hum falls in pitch as it passes (Doppler) inside a swell of
    // road noise that peaks as it draws level.
    NoiseSource noise(59);
    OnePole road;
    float phase = 0.0f;
    return render("pass", 1.0f, false, 0.6f, [&](float t) {
        const float level = std::exp(-std::pow((t - 0.35f) / 0.16f, 2.0f));
        phase += kTwoPi * (140.0f - 50.0f * std::tanh((t - 0.35f) * 12.0f)) / kRate;
        const float hum = std::sin(phase) + 0.5f * std::sin(2.0f * phase) + 0.25f * std::sin(3.0f * phase);
        return (0.6f * hum + 3.0f * road.lowpass(noise.next(), 900.0f)) * level;
    });
}

}  // namespace engine
