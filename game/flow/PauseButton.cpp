/*
 * Ties the first pause menu found to a click and to the Pause key. A click shows the menu
 * directly; the key goes through EscapeKey.
 */
#include "game/flow/PauseButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "game/flow/PauseMenu.h"

namespace game {

void PauseButton::onCreate() {
    const auto menus = engine::GameObject::findObjectsOfType<PauseMenu>();
    pauseMenu = menus.empty() ? nullptr : menus.front();
    button_ = getComponent<engine::Button>();
    if (!pauseMenu) return missing_("PauseButton: no active pause menu in the scene");
    if (!button_) return missing_("PauseButton: no button on its object");
    PauseMenu* menu = pauseMenu;
    button_->onClick.addListener([menu] { menu->Show(); }, menu);
}

void PauseButton::onFrame() {
    // Sent even when the button is unusable, since the key may also close an open menu.
    if (pauseMenu && engine::Input::getActionDown(engine::InputAction::Pause)) pauseMenu->EscapeKey(usable());
}

bool PauseButton::usable() const {
    // Without a GameManager the run counts as not over.
    const bool runOver = GameManager::Instance && GameManager::Instance->gameHasEnded;
    return button_ && button_->interactable() && button_->isActiveAndEnabled() && !runOver;
}

}  // namespace game
