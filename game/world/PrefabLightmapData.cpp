/*
 * Joins a copy's baked light maps to the scene's list. onCreate builds the combined list, shifts
 * the renderers' indices past the maps already there, and then installs the list.
 */
#include "game/world/PrefabLightmapData.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Lightmaps.h"

namespace game {

void PrefabLightmapData::onCreate() {
    if (m_RendererInfo.empty()) return;
    if (!m_Lightmaps) {
        engine::Debug::logError(gameObject().name() + ": baked renderers but no light maps");
        return;
    }
    const std::vector<engine::LightmapData>& current = engine::Lightmaps::lightmaps();
    std::vector<engine::LightmapData> combined;
    combined.reserve(current.size() + m_Lightmaps->size());
    combined.insert(combined.end(), current.begin(), current.end());
    for (const auto& texture : *m_Lightmaps) combined.push_back(engine::LightmapData{texture});
    // The offset is the list's length before the append: with 3 maps in the scene, a template's
    // indices 0 and 1 become 3 and 4. It is read before setLightmaps replaces the list that
    // current refers to.
    ApplyRendererInfo(m_RendererInfo, static_cast<int>(current.size()));
    engine::Lightmaps::setLightmaps(std::move(combined));
}

void PrefabLightmapData::ApplyRendererInfo(const std::vector<RendererInfo>& infos, int lightmapOffsetIndex) {
    for (const RendererInfo& info : infos) {
        if (!info.renderer) continue;
        info.renderer->lightmapIndex = info.lightmapIndex + lightmapOffsetIndex;
        info.renderer->lightmapScaleOffset = info.lightmapOffsetScale;
    }
}

}  // namespace game
