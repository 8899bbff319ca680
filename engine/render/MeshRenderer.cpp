/*
 * Registers the renderer in the render world's list of mesh renderers and removes it by slot.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void MeshRenderer::join(RenderWorld& world, int& slot) { world.meshRenderers.add(this, slot); }
void MeshRenderer::leave(RenderWorld& world, int& slot) { world.meshRenderers.remove(slot); }

}  // namespace engine
