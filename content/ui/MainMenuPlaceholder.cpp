/*
 * Shows the saved figures once at start, then serves the menu's actions: starting the faded change
 * to the forest scene, swapping the menu for the options panel, and quitting.
 */
#include "content/ui/MainMenuPlaceholder.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "game/flow/SceneLoadManager.h"
#include "game/flow/UIScreenFading.h"
#include "game/frontend/OptionsMenuMaster.h"
#include "game/persistence/SaveManager.h"

namespace content {

void MainMenuPlaceholder::onStart() {
    const game::SaveManager* save = game::SaveManager::Instance;
    // Without a save manager both labels read 0; they are not refreshed after this.
    if (moneyText) moneyText->setText("MONEY: " + std::to_string(save ? save->money : 0));
    if (highScoreText) highScoreText->setText("HIGH SCORE: " + std::to_string(save ? save->highScore : 0));
}

void MainMenuPlaceholder::onFrame() {
    // Escape leaves the options panel, as on the pause menu.
    if (options && options->gameObject().activeSelf() && engine::Input::getKeyDown("escape")) options->BackButton();
}

void MainMenuPlaceholder::Play() {
    // leaving_ is never cleared, so repeated presses start one fade; with no fader it stays false
    // and a later press can still succeed.
    if (leaving_ || !game::UIScreenFading::Instance) return;
    leaving_ = true;
    startRoutine(game::UIScreenFading::Instance->ScreenFade(static_cast<int32_t>(game::SceneLoadManager::Scene::ForestScene)));
}

void MainMenuPlaceholder::OpenOptions() {
    // Returns before hiding the menu, so a missing panel cannot leave the screen empty.
    if (!options) return;
    if (menuPanel) menuPanel->setActive(false);
    options->gameObject().setActive(true);
}

void MainMenuPlaceholder::Quit() { engine::Application::quit(); }

}  // namespace content
