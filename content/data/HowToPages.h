#pragma once

#include <vector>

#include "game/frontend/HowToMenuSO.h"

namespace content {

class DataValue;

// The help pages in order, from content/data/howto.json. Pictures are named relative to the
// data folder and come back as paths into it.
class HowToPages {
public:
    // Throws DataError naming the key for a value of the wrong type or outside its range.
    static std::vector<game::HowToMenuSO> fromJson(const DataValue& j);
    static const std::vector<game::HowToMenuSO>& standard();
};

}  // namespace content
