/*
 * Wires the title and menu buttons to their handlers and switches which panel is active. onStart
 * finds the four menu buttons by name, opens on the title screen and writes the high score.
 * TitleButton reveals the main menu while a routine glides the title, and Play, Options and How-to
 * each hide the main menu and show a panel of their own.
 */
#include "game/frontend/MainMenu.h"

#include <string>

#include <glm/gtx/norm.hpp>

#include "engine/core/Application.h"
#include "engine/core/MathUtil.h"
#include "game/hud/Balance.h"
#include "game/persistence/SaveManager.h"

namespace game {

namespace {

void setActive(engine::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

}  // namespace

void MainMenu::onCreate() { bindInstance(Instance); }

void MainMenu::onStart() {
    if (gameTitleButton) gameTitleButton->onClick.addListener([this] { TitleButton(); }, this);
    else missing_("MainMenu: no title button");

    struct Wiring {
        const char* name;
        void (MainMenu::*handler)();
    };
    // The names are looked up under MainMenu/MainMenuLayout, so renaming a button in the scene
    // needs the same change here.
    static constexpr Wiring kButtons[] = {
        {"PlayButton", &MainMenu::PlayButton},
        {"QuitButton", &MainMenu::QuitButton},
        {"OptionButton", &MainMenu::OptionButton},
        {"HowToButton", &MainMenu::HowToButton},
    };
    engine::GameObject* panel = gameObject().findChild("MainMenu");
    engine::GameObject* layout = panel ? panel->findChild("MainMenuLayout") : nullptr;
    if (!layout) missing_("MainMenu: no child \"MainMenu/MainMenuLayout\"");
    for (const Wiring& w : kButtons) {
        engine::GameObject* child = layout ? layout->findChild(w.name) : nullptr;
        engine::Button* button = child ? child->getComponent<engine::Button>() : nullptr;
        if (!button) {
            // A missing layout has been reported once already, so single buttons are named only
            // when the layout itself exists.
            if (layout) missing_(std::string("MainMenu: no button \"") + w.name + "\" in MainMenuLayout");
            continue;
        }
        const auto handler = w.handler;
        button->onClick.addListener([this, handler] { (this->*handler)(); }, this);
    }

    setActive(titleScreen, true);
    setActive(mainMenu, false);
    setActive(optionsMenu, false);
    setActive(carSelectionMenu, false);

    // The high score comes last, so a missing SaveManager costs the label alone and the buttons
    // and panels are already set up.
    const SaveManager* save = SaveManager::Instance;
    if (!save) return missing_("MainMenu: no SaveManager; the high score is not shown");
    if (highScoreText) highScoreText->setText("High Score: " + std::to_string(save->highScore));
}

// Each frame covers the share `speed` of what is left: with 0.1 and 10 units to go, 9 remain after
// one frame and 8.1 after two.
engine::Routine MainMenu::MoveObjectCoroutine(engine::GameObject* target, glm::vec3 targetPos, glm::quat targetRot,
                                              float speed) {
    if (!target) co_return;
    // Per frame and not scaled by time: the glide takes the same number of frames at any rate.
    engine::Transform& tr = target->transform();
    for (;;) {
        tr.setRotation(engine::quatLerp(tr.rotation(), targetRot, speed));
        tr.setLocalPosition(engine::lerp(tr.localPosition(), targetPos, speed));
        co_await engine::nextFrame();
        // Squared distances are compared, so the glide ends within about 0.00001 units of the
        // target. Rotation is not part of the test.
        if (glm::distance2(tr.localPosition(), targetPos) < 9.9999994e-11f) co_return;
    }
}

void MainMenu::TitleButton() {
    startRoutine(MoveObjectCoroutine(gameTitleObject, MovePos, MoveRot, moveSpeed));
    setActive(mainMenu, true);
    if (Balance::Instance) Balance::Instance->gameObject().setActive(true);
    else missing_("MainMenu: no Balance; the money is not shown");
    // Hiding the button keeps a second click from starting another glide on the same title.
    if (gameTitleButton) gameTitleButton->gameObject().setActive(false);
}

void MainMenu::PlayButton() {
    setActive(mainMenu, false);
    OnPlay.raise();
    setActive(carSelectionMenu, true);
}

void MainMenu::QuitButton() { engine::Application::quit(); }

void MainMenu::OptionButton() {
    setActive(mainMenu, false);
    setActive(optionsMenu, true);
}

void MainMenu::HowToButton() {
    setActive(mainMenu, false);
    setActive(howToMenu, true);
}

}  // namespace game
