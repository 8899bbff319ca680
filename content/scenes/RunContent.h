#pragma once

#include <vector>

#include "content/data/Tuning.h"
#include "content/ui/InRunCanvas.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class CrashMenuUI;
}

namespace content {

// The run of a driving scene, each part on its own object: the run manager with its countdown,
// the display, the score, the time-attack clock (shipped off; the run configuration switches it
// on in time attack), the checkpoint-gate and fuel-can pools with their templates, the fuel
// pointer, the crash menu's continue with its ads manager, and the recorder of the run's end for the report. Every
// player car is wired, whichever of them is chosen.
class RunContent {
public:
    static void build(engine::Scene& scene, const Tuning& tuning, const InRunCanvas::Built& canvas,
                      game::CrashMenuUI& crashMenu, const std::vector<engine::GameObject*>& cars);
};

}  // namespace content
