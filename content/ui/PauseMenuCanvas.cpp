/*
 * Builds the pause menu and its options panel side by side on one canvas. No click handler is
 * attached to the four buttons here: the PauseMenu component finds them by itself, so their names
 * and their place in the tree matter.
 */
#include "content/ui/PauseMenuCanvas.h"

#include "content/ui/MenuWidgets.h"
#include "content/ui/OptionsPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelButton.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/PauseMenu.h"
#include "game/frontend/OptionsMenuMaster.h"

namespace content {

game::PauseMenu& PauseMenuCanvas::build(engine::Scene& scene) {
    using W = MenuWidgets;
    auto& canvasObj = W::canvas(scene, "PauseCanvas", 10);  // over the display and its touch pads

    auto& menuObj = W::screen(canvasObj, "PauseMenu");
    // Only a backdrop: the title and buttons are laid over it as its siblings, not its children.
    auto& box = W::node(menuObj, "PauseBox");
    W::place(box, glm::vec2(0.5f), glm::vec2(0, -10), glm::vec2(420, 470));
    W::panel(box, glm::vec4(0.06f, 0.08f, 0.11f, 0.92f));
    auto& title = W::node(menuObj, "PauseTitle");
    W::place(title, glm::vec2(0.5f), glm::vec2(0, 170), glm::vec2(400, 70));
    W::label(title, "PAUSED", 48, engine::TextAnchor::MiddleCenter, W::kAccent);
    // The menu finds its buttons among its direct children.
    // Escape and the pad's B resume, as the menu's back button.
    W::button(menuObj, "ResumeButton", "RESUME", glm::vec2(0, 85)).gameObject().addComponent<engine::CancelButton>();
    W::button(menuObj, "OptionsButton", "OPTIONS", glm::vec2(0, 5));
    W::button(menuObj, "RestartButton", "RESTART", glm::vec2(0, -75));
    W::button(menuObj, "MainMenuButton", "MAIN MENU", glm::vec2(0, -155));
    // Added once the buttons exist, so its search among the direct children can find them.
    auto& menu = menuObj.addComponent<game::PauseMenu>();
    // The panel hangs from the canvas rather than from the menu, so the menu can be hidden while
    // the options are open.
    menu.optionsMenuUI = &OptionsPanel::build(canvasObj, OptionsPanel::Kind::PauseMenu, &menuObj).gameObject();
    return menu;
}

}  // namespace content
