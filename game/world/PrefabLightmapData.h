#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Script.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace game {

// On a template with baked light: when a copy is made, appends the template's light maps to the
// scene's list and points the copy's renderers at them. Every copy appends them again.
class PrefabLightmapData : public engine::Script {
public:
    struct RendererInfo {
        engine::Renderer* renderer = nullptr;
        int32_t lightmapIndex = 0;
        glm::vec4 lightmapOffsetScale{1.0f, 1.0f, 0.0f, 0.0f};  // scale (x, y), offset (z, w)
    };

    void onCreate() override;

    // Set by the template's builder (the bake's result); the renderers are the copy's own.
    void setRendererInfo(std::vector<RendererInfo> infos) { m_RendererInfo = std::move(infos); }
    void setLightmaps(std::optional<std::vector<std::shared_ptr<engine::Texture>>> maps) { m_Lightmaps = std::move(maps); }
    const std::vector<RendererInfo>& rendererInfo() const { return m_RendererInfo; }

private:
    static void ApplyRendererInfo(const std::vector<RendererInfo>& infos, int lightmapOffsetIndex);

    std::vector<RendererInfo> m_RendererInfo;
    std::optional<std::vector<std::shared_ptr<engine::Texture>>> m_Lightmaps;  // absent: not baked
};

}  // namespace game
