#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"

namespace engine {

RenderWorld& RenderWorld::current() { return Engine::current().ensureSystem<RenderWorld>(); }

RenderWorld* RenderWorld::find() { return Engine::exists() ? Engine::current().system<RenderWorld>() : nullptr; }

void RenderWorld::sceneUnloaded() {
    settings = RenderSettings{};
    lightmaps.clear();
}

}  // namespace engine
