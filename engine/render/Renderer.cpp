/*
 * Enters a renderer into the current RenderWorld on enable and leaves that same world on disable.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void Renderer::onEnable() {
    world_ = &RenderWorld::current();
    join(*world_, slot_);
}

void Renderer::onDisable() {
    if (world_) leave(*world_, slot_);
}

}  // namespace engine
