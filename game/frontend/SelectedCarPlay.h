#pragma once

#include <vector>

#include "engine/core/Script.h"

namespace engine {
class GameObject;
}

namespace game {

// The driving scene's player cars, all standing in the scene in showroom order: when created it
// switches every one off and the chosen one on, before any car wakes, so only the chosen car
// ever runs (and is the one found by the tag "Player").
class SelectedCarPlay : public engine::Script {
public:
    std::vector<engine::GameObject*> playerCarsArray;

    void onCreate() override;
    void ChoosePlayerCar(int playerCarIndex);

    // The saved choice as an index into `count` cars: a choice out of range (an old or edited
    // save) drives the first car.
    static int savedChoice(int count);
    int chosenIndex() const { return chosen_; }

private:
    int chosen_ = 0;
};

}  // namespace game
