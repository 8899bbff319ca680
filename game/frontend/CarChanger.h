#pragma once

#include <vector>

#include "engine/core/Script.h"

namespace engine {
class Button;
}

namespace game {

class CarDisplay;
struct CarSO;

// A simpler car selector driving a CarDisplay: opens on the saved car, shows Buy for a locked car
// and Play for an unlocked one, and stores every car it shows as the choice.
class CarChanger : public engine::Script {
public:
    static inline CarChanger* Instance = nullptr;

    std::vector<CarSO*> scriptableObjects;
    CarDisplay* carDisplay = nullptr;
    int currentCarIndex = 0;
    engine::Button* playBtn = nullptr;
    engine::Button* buyBtn = nullptr;

    void onCreate() override;
    void onStart() override;

    void CarSelector(int value);
};

}  // namespace game
