#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "game/frontend/HowToMenuSO.h"

namespace content {

// The help pages in order, from content/data/howto.json. Pictures are named relative to the
// data folder and come back as paths into it.
class HowToPages {
public:
    static std::vector<game::HowToMenuSO> fromJson(const nlohmann::json& j);
    static const std::vector<game::HowToMenuSO>& standard();
};

}  // namespace content
