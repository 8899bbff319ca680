/*
 * Passes slot_ by reference, since a registry can rewrite it whenever its members move.
 */
#include "engine/render/RenderWorldMember.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void RenderWorldMember::onEnable() {
    world_ = &RenderWorld::current();
    join(*world_, slot_);
}

void RenderWorldMember::onDisable() {
    if (world_) leave(*world_, slot_);
}

}  // namespace engine
