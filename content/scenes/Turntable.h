#pragma once

#include "engine/core/Script.h"

namespace content {

// Turns its object slowly about the vertical, like a showroom's turntable.
class Turntable : public engine::Script {
public:
    float degreesPerSecond = 18.0f;

    void onFrame() override;
};

}  // namespace content
