#include "game/flow/PauseMenu.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "game/flow/PauseButton.h"
#include "game/flow/SceneLoadManager.h"
#include "game/flow/UIScreenFading.h"
#include "game/frontend/OptionsMenuMaster.h"

namespace game {

void PauseMenu::onCreate() {
    struct Wiring {
        const char* child;
        void (PauseMenu::*handler)();
    };
    static constexpr Wiring kButtons[] = {
        {"MainMenuButton", &PauseMenu::MainMenuBtn},
        {"ResumeButton", &PauseMenu::ResumeBtn},
        {"OptionsButton", &PauseMenu::OptionsMenuUIBtn},
        {"RestartButton", &PauseMenu::RestartUIBtn},
    };
    for (const Wiring& w : kButtons) {
        engine::GameObject* child = gameObject().findChild(w.child);
        engine::Button* button = child ? child->getComponent<engine::Button>() : nullptr;
        if (!button) {
            missing_(std::string("PauseMenu: no button \"") + w.child + "\" among its children");
            continue;
        }
        const auto handler = w.handler;
        button->onClick.addListener([this, handler] { (this->*handler)(); }, this);
    }
    // Every driving scene starts unpaused, whatever the scene before was left in.
    engine::Time::setTimeScale(1.0f);
    engine::InputSystem::current().OnFocusLost.subscribe(this, [this] { Instance_OnFocusLost(); });
}

void PauseMenu::onStart() { gameObject().setActive(false); }

void PauseMenu::Show() {
    // The fade to the main menu waits in game time: a pause now would hold it half dark, with a
    // Resume that may not hide the menu the fade runs on.
    if (leaving_) return;
    isPaused = true;
    engine::Time::setTimeScale(0.0f);
    gameObject().setActive(true);
}

void PauseMenu::ResumeBtn() {
    // Hiding the menu would stop the fade to the main menu that runs on it.
    if (leaving_) return;
    isPaused = false;
    engine::Time::setTimeScale(1.0f);
    gameObject().setActive(false);
}

void PauseMenu::OptionsMenuUIBtn() {
    // Hiding the menu would stop the fade to the main menu that runs on it: black for ever.
    if (leaving_) return;
    // Without a panel the menu stays up: hiding it would leave a paused game with nothing shown.
    if (!optionsMenuUI) return missing_("PauseMenu: no options panel");
    gameObject().setActive(false);
    optionsMenuUI->setActive(true);
}

void PauseMenu::RestartUIBtn() {
    engine::SceneManager::loadScene(engine::SceneManager::activeScene().buildIndex());
    engine::Time::setTimeScale(1.0f);
}

void PauseMenu::MainMenuBtn() {
    // The fade waits in game time, so the game runs again while the screen darkens.
    engine::Time::setTimeScale(1.0f);
    leaving_ = true;
    const auto mainMenu = static_cast<int32_t>(SceneLoadManager::Scene::MainMenuScene);
    if (!UIScreenFading::Instance) {
        missing_("PauseMenu: no screen fader; loading the main menu at once");
        engine::SceneManager::loadScene(mainMenu);
        return;
    }
    startRoutine(UIScreenFading::Instance->ScreenFade(mainMenu));
}

bool PauseMenu::optionsOpen() const { return optionsMenuUI && optionsMenuUI->activeSelf(); }

void PauseMenu::EscapeKey(bool canPause) {
    if (leaving_) return;
    if (optionsOpen()) {
        if (auto* options = optionsMenuUI->getComponent<OptionsMenuMaster>()) {
            options->BackButton();
        } else {
            optionsMenuUI->setActive(false);
            gameObject().setActive(true);
        }
    } else if (isPaused) {
        ResumeBtn();
    } else if (canPause) {
        Show();
    }
}

void PauseMenu::Instance_OnFocusLost() {
    // A player who switches windows comes back to a run that waited; menus and a run that is
    // over or already paused stay as they are.
    if (isPaused) return;
    for (const PauseButton* button : engine::GameObject::findObjectsOfType<PauseButton>())
        if (button->pauseMenu == this && button->usable()) return Show();
}

}  // namespace game
