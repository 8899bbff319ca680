#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "game/frontend/MapSO.h"

namespace content {

// The map screen's maps in screen order (index = map index), from content/data/maps.json.
// Pictures are named relative to the data folder and come back as paths into it.
class MapList {
public:
    static std::vector<game::MapSO> fromJson(const nlohmann::json& j);
    static const std::vector<game::MapSO>& standard();
};

}  // namespace content
