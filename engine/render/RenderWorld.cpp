#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"

namespace engine {

RenderWorld& RenderWorld::current() { return Engine::current().ensureSystem<RenderWorld>(); }

void RenderWorld::sceneUnloaded() {
    settings = RenderSettings{};
    lightmaps.clear();
}

}  // namespace engine
