#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void Light::onEnable() {
    world_ = &RenderWorld::current();
    world_->lights.add(this, slot_);
}

void Light::onDisable() {
    if (world_) world_->lights.remove(slot_);
}

}  // namespace engine
