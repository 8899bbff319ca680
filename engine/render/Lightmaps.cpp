/*
 * Forwards reads and writes of the light-map list to the current RenderWorld, holding no state
 * itself.
 */
#include "engine/render/Lightmaps.h"

#include "engine/render/RenderWorld.h"

namespace engine {

const std::vector<LightmapData>& Lightmaps::lightmaps() { return RenderWorld::current().lightmaps; }

void Lightmaps::setLightmaps(std::vector<LightmapData> maps) { RenderWorld::current().lightmaps = std::move(maps); }

}  // namespace engine
