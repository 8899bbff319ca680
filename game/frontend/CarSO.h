#pragma once

#include <string>

#include "engine/core/Template.h"

namespace game {

// One car of the showroom, as the designer describes it: its number, name and description, its
// ratings (0..100) shown as bars, and the model the showroom copies onto the turntable (stored
// inactive; only the copies are seen).
struct CarSO {
    // Car Info
    int carIndex = 0;  // no behaviour reads it
    std::string carName;
    std::string carDescription;  // no behaviour reads it
    // Car Specifics
    float carSpeed = 0.0f;
    float carHandling = 0.0f;
    float carBraking = 0.0f;
    // Car Model
    engine::Template carModel;
};

}  // namespace game
