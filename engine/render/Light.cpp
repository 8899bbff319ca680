/*
 * Adds a light to the render world's lights and removes it by its slot.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void Light::join(RenderWorld& world, int& slot) { world.lights.add(this, slot); }
void Light::leave(RenderWorld& world, int& slot) { world.lights.remove(slot); }

}  // namespace engine
