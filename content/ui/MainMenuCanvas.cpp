#include "content/ui/MainMenuCanvas.h"

#include "content/ui/MainMenuPlaceholder.h"
#include "content/ui/MenuWidgets.h"
#include "content/ui/OptionsPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/OptionsMenuMaster.h"

namespace content {

void MainMenuCanvas::build(engine::Scene& scene) {
    using W = MenuWidgets;
    auto& canvasObj = W::canvas(scene, "MainMenuCanvas");
    auto& menu = canvasObj.addComponent<MainMenuPlaceholder>();

    auto& panel = W::node(canvasObj, "MainMenuUI");
    panel.addComponent<engine::RectTransform>().stretch();
    auto& title = W::node(panel, "Title");
    W::place(title, glm::vec2(0.5f), glm::vec2(0, 210), glm::vec2(900, 130));
    W::label(title, "OVERTAKE", 110, engine::TextAnchor::MiddleCenter, W::kAccent);

    auto& stats = W::node(panel, "Stats");
    W::place(stats, glm::vec2(0.5f), glm::vec2(0, 95), glm::vec2(560, 56));
    W::panel(stats, glm::vec4(0.06f, 0.08f, 0.11f, 0.7f));
    auto& money = W::node(stats, "Money");
    money.addComponent<engine::RectTransform>().stretch(20, 0, 290, 0);
    menu.moneyText = &W::label(money, "MONEY: 0", 24, engine::TextAnchor::MiddleLeft);
    auto& best = W::node(stats, "HighScore");
    best.addComponent<engine::RectTransform>().stretch(270, 0, 20, 0);
    menu.highScoreText = &W::label(best, "HIGH SCORE: 0", 24, engine::TextAnchor::MiddleRight);

    MainMenuPlaceholder* m = &menu;
    W::button(panel, "PlayButton", "PLAY", glm::vec2(0, -10)).onClick.addPersistentListener([m] { m->Play(); }, m);
    W::button(panel, "OptionButton", "OPTIONS", glm::vec2(0, -90)).onClick.addPersistentListener([m] { m->OpenOptions(); }, m);
    W::button(panel, "QuitButton", "QUIT", glm::vec2(0, -170)).onClick.addPersistentListener([m] { m->Quit(); }, m);

    menu.menuPanel = &panel;
    menu.options = &OptionsPanel::build(canvasObj, OptionsPanel::Kind::MainMenu, &panel);
}

}  // namespace content
