/*
 * Draws the car at currentCarIndex and keeps the buttons and the save data in step with it.
 * CarSelector moves the index, calls DisplayCar on the linked display for labels, bars and model,
 * and then UpdateUI for the lock state, which also stores the choice. BuyCar changes the unlock
 * flags and the money and ends in UpdateUI, while onFrame matches the Buy button to the money.
 */
#include "game/frontend/CarDisplay.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/CarSO.h"
#include "game/frontend/SelectorIndex.h"
#include "game/hud/Balance.h"
#include "game/persistence/SaveManager.h"

namespace game {

namespace {

void show(engine::Button* button, bool on) {
    if (button) button->gameObject().setActive(on);
}

bool shown(const engine::Button* button) { return button && button->gameObject().activeInHierarchy(); }

}  // namespace

// Absent flags and a negative index also read as locked, so nothing but a stored true unlocks a
// car.
bool CarDisplay::isUnlocked(const SaveManager& save, int index) {
    return save.carsUnlocked && index >= 0 && static_cast<size_t>(index) < save.carsUnlocked->size() &&
           (*save.carsUnlocked)[static_cast<size_t>(index)];
}

void CarDisplay::onStart() { CarSelector(0); }

// An index outside the list costs 0: with the default prices, index 10 gives 20000 and index 11
// gives 0.
int CarDisplay::priceAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < carPrices.size() ? carPrices[static_cast<size_t>(index)] : 0;
}

void CarDisplay::onFrame() {
    if (!buyBtn || !buyBtn->gameObject().activeInHierarchy()) return;
    const SaveManager* save = SaveManager::Instance;
    // Tested again each frame while the button is visible, so a change in the money shows without
    // a step to another car. With no save data the button cannot be pressed.
    buyBtn->setInteractable(save && save->money >= priceAt(currentCarIndex));
}

void CarDisplay::CarSelector(int value) {
    SelectorIndex::step(currentCarIndex, value, scriptableObjects.size());
    if (carDisplay && currentCarIndex >= 0 && static_cast<size_t>(currentCarIndex) < scriptableObjects.size() &&
        scriptableObjects[static_cast<size_t>(currentCarIndex)])
        carDisplay->DisplayCar(*scriptableObjects[static_cast<size_t>(currentCarIndex)]);
    UpdateUI();
}

void CarDisplay::DisplayCar(CarSO& carSO) {
    if (carName) carName->setText(carSO.carName);
    // The price follows this object's currentCarIndex, not carSO, so the index must be set before
    // the call. For an unlocked car UpdateUI then replaces the text.
    if (carPrice) carPrice->setText(std::to_string(priceAt(currentCarIndex)) + "$");
    // Ratings of 0 to 100 become fills of 0 to 1: a rating of 75 fills 0.75 of the bar.
    if (carSpeed) carSpeed->setFillAmount(carSO.carSpeed / 100.0f);
    if (carHandling) carHandling->setFillAmount(carSO.carHandling / 100.0f);
    if (carBraking) carBraking->setFillAmount(carSO.carBraking / 100.0f);
    if (!carContainer) return;
    engine::GameObject& container = carContainer->gameObject();
    // Removal waits for the end of the frame, so the old copy is hidden and taken off the
    // turntable at once: two steps in one frame still leave one car standing there.
    while (container.childCount() > 0) {
        engine::GameObject& old = container.child(0);
        old.setActive(false);
        // Detaching is what lowers childCount and so ends the loop; destroy alone would leave this
        // child in place until the end of the frame.
        old.setParent(nullptr);
        engine::destroy(old);
    }
    if (!carSO.carModel.valid()) return;
    // The stored model is switched on just around the copying, so that the copy comes out active
    // while the original stays hidden.
    carSO.carModel.setActive(true);
    carSO.carModel.instantiate(carContainer->position(), carContainer->rotation(), &container);
    carSO.carModel.setActive(false);
}

void CarDisplay::UpdateUI() {
    SaveManager* save = SaveManager::Instance;
    if (!save) {
        engine::Debug::logError("CarDisplay: no SaveManager; the car's lock state is unknown");
        return;
    }
    if (isUnlocked(*save, currentCarIndex)) {
        if (carPrice) carPrice->setText("UNLOCKED");
        show(buyBtn, false);
        show(nextBtn, true);
    } else {
        if (carPrice) carPrice->gameObject().setActive(true);
        show(buyBtn, true);
        show(nextBtn, false);
    }
    save->choose(&SaveManager::currentCarIndex, currentCarIndex);
    save->Save();
}

void CarDisplay::BuyCar() {
    SaveManager* save = SaveManager::Instance;
    if (!save) return;
    const int price = priceAt(currentCarIndex);
    if (save->money < price) return;
    // Tested before any flag changes, so a purchase that cannot be paid leaves the save data as it
    // was.
    if (!Balance::Instance) {
        engine::Debug::logError("CarDisplay: no Balance to pay with; the car stays locked");
        return;
    }
    if (currentCarIndex < 0) return;
    // The unlock goes in before the money goes out, so the withdrawal's save writes both at
    // once: no interrupted purchase can take the money and leave the car locked.
    if (!save->carsUnlocked) save->carsUnlocked = SaveManager::defaultUnlocks(SaveManager::kCarCount);
    // New flags start as locked: with 8 flags and index 10 the list grows to 11, and cars 8 and 9
    // stay locked.
    if (save->carsUnlocked->size() <= static_cast<size_t>(currentCarIndex))
        save->carsUnlocked->resize(static_cast<size_t>(currentCarIndex) + 1, false);
    (*save->carsUnlocked)[static_cast<size_t>(currentCarIndex)] = true;
    save->choose(&SaveManager::currentCarIndex, currentCarIndex);
    Balance::Instance->Withdraw(price);
    save->Save();
    UpdateUI();
}

void CarDisplay::NextButton() {
    if (carDisplayMenu) carDisplayMenu->setActive(false);
    if (mapDisplayMenu) mapDisplayMenu->setActive(true);
}

bool CarDisplay::buyShown() const { return shown(buyBtn); }
bool CarDisplay::nextShown() const { return shown(nextBtn); }

int CarDisplay::modelsOnTurntable() const {
    if (!carContainer) return 0;
    int n = 0;
    const engine::GameObject& container = carContainer->gameObject();
    for (size_t i = 0; i < container.childCount(); ++i)
        if (!container.child(i).destroyed() && container.child(i).activeSelf()) ++n;
    return n;
}

}  // namespace game
