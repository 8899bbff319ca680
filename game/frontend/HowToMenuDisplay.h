#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/HowToMenuSO.h"

namespace game {

// The how-to panel: one help page at a time (title, text, picture), stepped with wrap-around;
// its back button returns to the panel that opened it.
class HowToMenuDisplay : public engine::Script {
public:
    static inline HowToMenuDisplay* Instance = nullptr;

    std::vector<HowToMenuSO> howToMenuSOList;  // scene-set; the pages in order
    int currentTipIndex = 0;
    engine::Text* mechanicName = nullptr;
    engine::Text* mechanicDescription = nullptr;
    engine::Image* mechanicImage = nullptr;
    engine::Button* backBtn = nullptr;
    engine::Button* nextBtn = nullptr;      // the scene wires it to TipChanger(+1)
    engine::Button* previousBtn = nullptr;  // the scene wires it to TipChanger(-1)
    engine::GameObject* previousMenu = nullptr;

    void onCreate() override;
    void onStart() override;

    // With no pages there is nothing to show: a step changes nothing.
    void TipChanger(int value);
    void DisplayTip(const HowToMenuSO& _howToMenuSO);

    // The title of the page on show; empty before the first page is shown.
    std::string shownTitle() const { return mechanicName ? mechanicName->text() : std::string(); }
};

}  // namespace game
