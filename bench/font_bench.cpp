// The first text at a size: reading the font and making the atlas of that size step, as the first
// frame of a scene does for every size its display uses (a countdown's 128 px step the largest).
#include <benchmark/benchmark.h>

#include "engine/render/Font.h"

namespace {

void BM_FirstTextAtSize(benchmark::State& state) {
    const auto pixels = static_cast<float>(state.range(0));
    for (auto _ : state) {
        engine::Font font(engine::Font::defaultPath());
        benchmark::DoNotOptimize(font.layout("HIGH SPEED 0.2", pixels).width);
    }
}
BENCHMARK(BM_FirstTextAtSize)->Arg(16)->Arg(40)->Arg(128)->Unit(benchmark::kMillisecond);

// A text at a size already made: what a display pays each time its number changes.
void BM_TextAtMadeSize(benchmark::State& state) {
    const auto pixels = static_cast<float>(state.range(0));
    engine::Font font(engine::Font::defaultPath());
    engine::Font::Layout layout = font.layout("0123456789.", pixels);
    int n = 0;
    for (auto _ : state) {
        font.layout(n++ % 2 ? "131.5" : "128.0", pixels, 0.0f, layout);
        benchmark::DoNotOptimize(layout.width);
    }
}
BENCHMARK(BM_TextAtMadeSize)->Arg(16)->Arg(128);

}  // namespace
