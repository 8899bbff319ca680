// Cost of the UI per frame on a HUD-sized widget tree: collecting the draw list, hit-testing a
// point, and a frame's pointer work with two fingers resting on the touch controls.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace {

// 12 panels of 4 widgets, each with an image, a label and an icon: 12 + 48 * 2 + 48 objects.
void buildHud(engine::Scene& s) {
    engine::GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    for (int p = 0; p < 12; ++p) {
        // Panels fill a grid of 4 columns and 3 rows: p % 4 is the column and the whole-number p /
        // 4 the row. Panel 7 gets column 3, row 1, so its position is (960, 240). Cells of 320 by
        // 240 around panels of 300 by 220 leave gaps of 20, so neighbours don't overlap.
        engine::GameObject& panel = s.createObject("Panel" + std::to_string(p), &canvas);
        panel.addComponent<engine::RectTransform>().place({0, 0}, {0, 0}, {float(p % 4) * 320, float(p / 4) * 240},
                                                          {300, 220});
        panel.addComponent<engine::Image>();
        for (int w = 0; w < 4; ++w) {
            engine::GameObject& widget = s.createObject("Widget", &panel);
            // Offsets run 10, 60, 110, 160. At a height of 45 the widgets stay 5 apart, and the
            // last ends at 205, inside the panel's 220.
            widget.addComponent<engine::RectTransform>().place({0, 0}, {0, 0}, {10, 10 + float(w) * 50}, {280, 45});
            widget.addComponent<engine::Image>();
            widget.addComponent<engine::Button>();
            widget.addComponent<engine::EventTrigger>().addEntry(engine::EventTriggerType::PointerEnter, [] {});
            engine::GameObject& label = s.createObject("Label", &widget);
            label.addComponent<engine::Text>().setText("123.4");
            engine::GameObject& icon = s.createObject("Icon", &widget);
            icon.addComponent<engine::RectTransform>().place({1, 0.5f}, {-20, 0}, {30, 30});
            icon.addComponent<engine::Image>();
        }
    }
}

struct Hud {
    engine::Engine engine;
    // The scene has to be registered before loadNow can ask for it by its index 0.
    Hud() {
        engine.scenes().registerScene(0, "Hud", buildHud);
        engine.scenes().loadNow(0);
    }
};

void BM_DrawListCollect(benchmark::State& state) {
    Hud hud;
    // Kept outside the loop so that passes can reuse the vector's storage instead of starting from
    // an empty one each time.
    std::vector<engine::UiDrawList::Item> items;
    for (auto _ : state) {
        engine::UiDrawList::collect(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_DrawListCollect);

void BM_Raycast(benchmark::State& state) {
    Hud hud;
    // Fetched after the Hud is built, so that the engine and its scene are there first.
    auto& events = engine::EventSystem::current();
    for (auto _ : state) benchmark::DoNotOptimize(events.raycast({700, 400}));
}
BENCHMARK(BM_Raycast);

void BM_FrameWithTwoRestingFingers(benchmark::State& state) {
    Hud hud;
    auto& input = hud.engine.ensureSystem<engine::InputSystem>();
    // Two different pointer ids make two separate fingers. Neither is lifted or moved afterwards,
    // so both stay down through the whole loop.
    input.pointerDown(0, {100, 600});
    input.pointerDown(1, {1100, 600});
    // One untimed frame takes in the two presses, so the loop measures fingers that are already
    // resting.
    hud.engine.frame(1.0 / 60.0);
    for (auto _ : state) hud.engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithTwoRestingFingers);

}  // namespace
