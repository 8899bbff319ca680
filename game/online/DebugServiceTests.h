#pragma once

#include "engine/core/Script.h"
#include "engine/ui/Text.h"

namespace game {

// A diagnostic display of the services: which way the device reached the internet at the run's
// start, and whether the ads service was asked to initialise.
class DebugServiceTests : public engine::Script {
public:
    engine::Text* internetStatus = nullptr;  // scene-set
    engine::Text* AdsStatus = nullptr;       // scene-set

    void onStart() override;

private:
    static void write(engine::Text* label, const char* text);
};

}  // namespace game
