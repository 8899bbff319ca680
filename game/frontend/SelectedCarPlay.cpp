/*
 * Switches the player cars off, then turns on the one the save data names, falling back to the
 * first when that index is out of range.
 */
#include "game/frontend/SelectedCarPlay.h"

#include "engine/core/GameObject.h"
#include "game/persistence/SaveManager.h"

namespace game {

int SelectedCarPlay::savedChoice(int count) {
    const int saved = SaveManager::Instance ? SaveManager::Instance->currentCarIndex : 0;
    return saved >= 0 && saved < count ? saved : 0;
}

void SelectedCarPlay::onCreate() {
    for (engine::GameObject* car : playerCarsArray)
        if (car) car->setActive(false);
    ChoosePlayerCar(SaveManager::Instance ? SaveManager::Instance->currentCarIndex : 0);
}

void SelectedCarPlay::ChoosePlayerCar(int playerCarIndex) {
    const int count = static_cast<int>(playerCarsArray.size());
    // With 3 cars, index 3 or -1 becomes 0. An empty list also gives 0, and nothing is switched
    // on.
    chosen_ = playerCarIndex >= 0 && playerCarIndex < count ? playerCarIndex : 0;
    if (count == 0) return;
    if (engine::GameObject* car = playerCarsArray[static_cast<size_t>(chosen_)]) car->setActive(true);
}

}  // namespace game
