/*
 * Shows one help page at a time: TipChanger moves the index and hands that page to DisplayTip,
 * which fills the texts and the picture and wires the back button. onStart steps by 0, so the
 * current page appears at once.
 */
#include "game/frontend/HowToMenuDisplay.h"

#include "engine/core/Debug.h"
#include "game/frontend/SelectorIndex.h"

namespace game {

void HowToMenuDisplay::onCreate() { bindInstance(Instance); }

void HowToMenuDisplay::onStart() { TipChanger(0); }

void HowToMenuDisplay::TipChanger(int value) {
    if (!SelectorIndex::step(currentTipIndex, value, howToMenuSOList.size())) {
        engine::Debug::logWarning("HowToMenuDisplay: no pages to show");
        return;
    }
    DisplayTip(howToMenuSOList[static_cast<size_t>(currentTipIndex)]);
}

void HowToMenuDisplay::DisplayTip(const HowToMenuSO& _howToMenuSO) {
    if (mechanicName) mechanicName->setText(_howToMenuSO.mechanicName);
    if (mechanicDescription) mechanicDescription->setText(_howToMenuSO.mechanicDescription);
    if (mechanicImage) mechanicImage->setSprite(_howToMenuSO.mechanicImage);
    if (!backBtn) return;
    // This runs for each page shown, so the earlier listener is removed first; otherwise listeners
    // would pile up and one click would run them all.
    backBtn->onClick.removeAllListeners();
    backBtn->onClick.addListener(
        [this] {
            if (previousMenu) previousMenu->setActive(true);
            gameObject().setActive(false);
        },
        this);
}

}  // namespace game
