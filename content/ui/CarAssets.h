#pragma once

#include <vector>

#include "engine/core/Script.h"
#include "game/frontend/CarSO.h"

namespace content {

// Keeps the showroom's eleven car assets for as long as the showroom panel lives; the showroom's
// selectors point into it.
class CarAssets : public engine::Script {
public:
    std::vector<game::CarSO> cars;
    std::vector<game::CarSO*> pointers();
};

}  // namespace content
