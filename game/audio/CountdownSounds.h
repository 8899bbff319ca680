#pragma once

#include <string>

#include "engine/core/Script.h"

namespace game {

// A beep for each number of the start countdown and a higher tone for "GO!", read off the run
// manager's countdown label as it changes.
class CountdownSounds : public engine::Script {
public:
    void onFrame() override;

private:
    std::string shown_;
};

}  // namespace game
