#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"

namespace engine {

RenderWorld& RenderWorld::current() { return Engine::current().ensureSystem<RenderWorld>(); }

RenderWorld::RenderWorld() {
    // Members join and leave all through a run (traffic, road pieces, their lights): room for
    // about twice the most any scene has live at once (some 300 renderers and 200 lights), so
    // joining never takes memory during play.
    cameras.reserve(8);
    lights.reserve(512);
    meshRenderers.reserve(1024);
    particleSystems.reserve(64);
    trails.reserve(64);
    volumes.reserve(8);
}

RenderWorld* RenderWorld::find() { return Engine::exists() ? Engine::current().system<RenderWorld>() : nullptr; }

void RenderWorld::sceneUnloaded() {
    settings = RenderSettings{};
    lightmaps.clear();
}

}  // namespace engine
