#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Layers by name. The built-in ones keep their usual numbers; the game's own follow.
class LayerMask {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Ground = 8;
    static constexpr int RaycastTarget = 9;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << IgnoreRaycast);

    static int nameToLayer(std::string_view name);  // -1 when unknown
    static std::string layerToName(int layer);      // "" when unnamed
    static uint32_t getMask(std::string_view name) {
        const int l = nameToLayer(name);
        return l < 0 ? 0u : (1u << l);
    }
};

}  // namespace engine
