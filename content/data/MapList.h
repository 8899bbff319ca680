#pragma once

#include <vector>

#include "game/frontend/MapSO.h"

namespace content {

class DataValue;

// The map screen's maps in screen order (index = map index), from content/data/maps.json.
// Pictures are named relative to the data folder and come back as paths into it.
class MapList {
public:
    // The build indices a map may start: the driving scenes after the main menu.
    static constexpr int kFirstScene = 1;
    static constexpr int kLastScene = 6;
    // Throws DataError naming the key for a value of the wrong type or outside its range.
    static std::vector<game::MapSO> fromJson(const DataValue& j);
    static const std::vector<game::MapSO>& standard();
};

}  // namespace content
