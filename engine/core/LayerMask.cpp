/*
 * Looks layers up in both directions by a linear scan of one constant table, so the name and
 * number of a layer are paired in a single place.
 */
#include "engine/core/LayerMask.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 7> kLayers{{
    {"Default", LayerMask::Default},
    {"TransparentFX", LayerMask::TransparentFX},
    {"Ignore Raycast", LayerMask::IgnoreRaycast},
    {"Water", LayerMask::Water},
    {"UI", LayerMask::UI},
    {"Ground", LayerMask::Ground},
    {"RaycastTarget", LayerMask::RaycastTarget},
}};
}  // namespace

int LayerMask::nameToLayer(std::string_view name) {
    for (auto& [n, l] : kLayers)
        if (n == name) return l;
    // Must stay negative: getMask tests for below zero to give an empty mask instead of shifting
    // by it.
    return -1;
}

std::string LayerMask::layerToName(int layer) {
    for (auto& [n, l] : kLayers)
        if (l == layer) return std::string(n);
    return {};
}

}  // namespace engine
