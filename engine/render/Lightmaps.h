#pragma once

#include <vector>

#include "engine/render/LightmapData.h"

namespace engine {

// The scene's list of baked light maps. A renderer's light-map index points into it. Copies of
// templates with baked light append their own maps and shift their renderers' indices; the list
// is emptied when the next scene loads.
class Lightmaps {
public:
    static const std::vector<LightmapData>& lightmaps();
    static void setLightmaps(std::vector<LightmapData> maps);
    static size_t count() { return lightmaps().size(); }
};

}  // namespace engine
