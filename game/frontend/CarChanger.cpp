/*
 * Steps an index through the car list, has the linked CarDisplay draw that car, sets the Buy and
 * Play buttons from the saved unlock flags and saves the index. onStart reads the saved index
 * first and then steps by 0, which shows that car without moving on.
 */
#include "game/frontend/CarChanger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/frontend/CarDisplay.h"
#include "game/frontend/CarSO.h"
#include "game/frontend/SelectorIndex.h"
#include "game/persistence/SaveManager.h"

namespace game {

void CarChanger::onCreate() { bindInstance(Instance); }

void CarChanger::onStart() {
    if (SaveManager::Instance) currentCarIndex = SaveManager::Instance->currentCarIndex;
    CarSelector(0);
}

void CarChanger::CarSelector(int value) {
    SelectorIndex::step(currentCarIndex, value, scriptableObjects.size());
    const size_t i = static_cast<size_t>(currentCarIndex);
    if (carDisplay && currentCarIndex >= 0 && i < scriptableObjects.size() && scriptableObjects[i])
        carDisplay->DisplayCar(*scriptableObjects[i]);
    SaveManager* save = SaveManager::Instance;
    // Without save data the car is still drawn, but both buttons keep their state and nothing is
    // stored.
    if (!save) return;
    const bool unlocked = CarDisplay::isUnlocked(*save, currentCarIndex);
    if (buyBtn) buyBtn->gameObject().setActive(!unlocked);
    if (playBtn) playBtn->gameObject().setActive(unlocked);
    save->choose(&SaveManager::currentCarIndex, currentCarIndex);
    save->Save();
}

}  // namespace game
