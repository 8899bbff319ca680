// Sound. The mixing cost of one 1/60 s frame (800 samples of 48 kHz stereo) with every voice of
// the pool busy: the engine note's two loops, tyres and rain at odd pitches and one-shots in the
// rest, restarted as they end. And a whole headless frame of a live run on the autopilot with its
// sound rendered to a WAV file (as `sim --audio-out` does), beside the same run without sound:
// median frames and heap allocations per frame apart from the frames that lay a road piece
// (which allocate by design; see run_bench). Allocations are counted by replacing the global
// operator new of this program.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "game/condition/PlayerCarFuelSystem.h"

#include "bench/HeadlessRun.h"

namespace {

using engine::AudioBus;
using engine::AudioCommand;
using engine::Mixer;

void BM_MixOneFrameAllVoicesBusy(benchmark::State& state) {
    const engine::SoundBank& bank = engine::SoundBank::standard();
    Mixer mixer(bank);
    int loop = 0;
    for (const char* name : {"engine-soft", "engine-hard", "squeal", "rain"})
        mixer.apply({AudioCommand::Kind::StartLoop, AudioBus::Engine, static_cast<int16_t>(bank.find(name)), ++loop, 0.4f,
                     0.77f + 0.31f * static_cast<float>(loop)});
    const std::array<const char*, 5> shots{"crash", "whoosh", "pass", "explosion", "checkpoint"};
    size_t next = 0;
    const auto fill = [&] {
        while (mixer.activeVoices() < Mixer::kVoices) {
            const int sound = bank.find(shots[next++ % shots.size()]);
            mixer.apply({AudioCommand::Kind::Play, AudioBus::Effects, static_cast<int16_t>(sound), 0, 0.3f,
                         0.9f + 0.01f * static_cast<float>(next % 20), static_cast<float>(next % 3) - 1.0f});
        }
    };
    std::vector<float> out(2 * 800);
    fill();
    mixer.mix(out.data(), 800);
    size_t allocations = 0, frames = 0;
    for (auto _ : state) {
        fill();
        const size_t before = bench::AllocationCounter::allocations;
        bench::AllocationCounter::counting = true;
        mixer.mix(out.data(), 800);
        bench::AllocationCounter::counting = false;
        allocations += bench::AllocationCounter::allocations - before;
        ++frames;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = Mixer::kVoices;
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_MixOneFrameAllVoicesBusy)->Unit(benchmark::kMicrosecond);

// The endless forest run on the autopilot, 30 s in; with `sound` its mix goes to a file.
void liveRunFrames(benchmark::State& state, bool sound) {
    bench::HeadlessRun run("overtake-audio-bench", "ForestScene", {}, true);
    const auto wav = std::filesystem::temp_directory_path() / "overtake-audio-bench.wav";
    if (sound && !engine::AudioSystem::current().startCapture(wav.string())) return state.SkipWithError("no WAV file");
    const auto keepFuel = [] {
        if (auto* tank = game::PlayerCarFuelSystem::Instance; tank && tank->fuel < 40.0f) tank->fuel = 100.0f;
    };
    for (int i = 0; i < 30 * 60; ++i) {
        keepFuel();
        run.engine.frame(bench::HeadlessRun::kFrame);
    }
    std::vector<double> times;
    times.reserve(1 << 16);
    bench::RoadLayingTally tally;
    for (auto _ : state) {
        keepFuel();
        const bench::HeadlessRun::Frame f = run.timedFrame();
        times.push_back(f.seconds);
        tally.add(f);
    }
    const double other = static_cast<double>(tally.frames - tally.laying * 2);
    state.counters["medianFrameUs"] = bench::median(times) * 1e6;
    state.counters["allocsPerFrame"] = static_cast<double>(tally.otherAllocs) / std::max(1.0, other);
    state.counters["roadFrames"] = static_cast<double>(tally.laying);
    if (sound) {
        state.counters["voicesAtEnd"] = engine::AudioSystem::current().mixer().activeVoices();
        state.counters["commandsDropped"] = static_cast<double>(engine::AudioSystem::current().commandsDropped());
        engine::AudioSystem::current().finishCapture();
        std::filesystem::remove(wav);
    }
}

void BM_LiveRunFrameWithSound(benchmark::State& state) { liveRunFrames(state, true); }
void BM_LiveRunFrameSilent(benchmark::State& state) { liveRunFrames(state, false); }
BENCHMARK(BM_LiveRunFrameWithSound)->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveRunFrameSilent)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
