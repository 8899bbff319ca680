#include "content/ui/MainMenuCanvas.h"

#include "content/scenes/MenuCameraClips.h"
#include "content/ui/HowToPanel.h"
#include "content/ui/MapScreenPanel.h"
#include "content/ui/MenuWidgets.h"
#include "content/ui/OptionsPanel.h"
#include "content/ui/RectFollowsTransform.h"
#include "content/ui/ShowroomPanel.h"
#include "content/ui/ShowroomReturn.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelButton.h"
#include "engine/ui/DefaultButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MainMenuCameraMovement.h"
#include "game/frontend/MapDisplay.h"
#include "game/frontend/OptionsMenuMaster.h"
#include "game/frontend/TitleScreenButton.h"
#include "game/hud/Balance.h"

namespace content {

namespace {

constexpr glm::vec2 kTitleAt{0.0f, 70.0f};
// After the tap the title rises to the top of the screen, a little over a tenth of the way a frame.
constexpr glm::vec3 kTitleAside{0.0f, 185.0f, 0.0f};
constexpr float kTitleSpeed = 0.12f;

}  // namespace

game::MainMenu& MainMenuCanvas::build(engine::Scene& scene, engine::GameObject& carContainer,
                                      game::MainMenuCameraMovement& camera) {
    using W = MenuWidgets;
    auto& canvasObj = W::canvas(scene, "MainMenuCanvas");
    auto& menu = canvasObj.addComponent<game::MainMenu>();

    // The title screen: never hidden; the title glides aside and the tap target goes.
    auto& titleScreen = W::node(canvasObj, "TitleScreen");
    titleScreen.addComponent<engine::RectTransform>().stretch();
    auto& title = W::node(titleScreen, "GameTitle");
    W::place(title, glm::vec2(0.5f), kTitleAt, glm::vec2(1000, 150));
    W::label(title, "OVERTAKE", 120, engine::TextAnchor::MiddleCenter, W::kAccent);
    title.addComponent<RectFollowsTransform>().base = kTitleAt;
    auto& best = W::node(titleScreen, "HighScore");
    W::place(best, glm::vec2(0.0f, 0.0f), glm::vec2(40, 40), glm::vec2(400, 44));
    W::panel(best, glm::vec4(0.06f, 0.08f, 0.11f, 0.6f));
    menu.highScoreText = &W::label(best, "High Score: 0", 24);

    auto& tap = W::node(titleScreen, "TitleButton");
    tap.addComponent<engine::RectTransform>().stretch();
    W::panel(tap, glm::vec4(0.0f), true);
    menu.gameTitleButton = &tap.addComponent<engine::Button>();
    tap.addComponent<game::TitleScreenButton>();
    auto& hint = W::node(tap, "TitleHint");
    // On a panel like the high score's: bare white letters vanish into the lane markings.
    W::place(hint, glm::vec2(0.5f), glm::vec2(0, -120), glm::vec2(420, 50));
    W::panel(hint, glm::vec4(0.06f, 0.08f, 0.11f, 0.6f));
    W::label(hint, "TAP OR PRESS ENTER", 28);

    // The main menu, in the layout the menu looks its buttons up by.
    auto& mainMenu = W::node(canvasObj, "MainMenu");
    mainMenu.addComponent<engine::RectTransform>().stretch();
    auto& layout = W::node(mainMenu, "MainMenuLayout");
    W::place(layout, glm::vec2(0.5f), glm::vec2(0, -110), glm::vec2(360, 330));
    W::button(layout, "PlayButton", "PLAY", glm::vec2(0, 120)).gameObject().addComponent<engine::DefaultButton>();
    W::button(layout, "OptionButton", "OPTIONS", glm::vec2(0, 40));
    W::button(layout, "HowToButton", "HOW TO PLAY", glm::vec2(0, -40));
    W::button(layout, "QuitButton", "QUIT", glm::vec2(0, -120));

    // The map screen first: the showroom's Next opens it.
    engine::GameObject& mapScreen = MapScreenPanel::build(scene, canvasObj);
    mapScreen.setActive(false);
    engine::GameObject& showroom = ShowroomPanel::build(scene, canvasObj, mapScreen, carContainer);
    // Over the car's card, which keeps to the left edge: on a wide or an upright screen too.
    const glm::vec2 left(0.0f, 0.5f);
    engine::Button& back = W::button(showroom, "ShowroomBackButton", "BACK", left, left, glm::vec2(30, 300), glm::vec2(180, 56));
    back.gameObject().addComponent<engine::CancelButton>();
    auto& ret = showroom.addComponent<ShowroomReturn>();
    ret.showroom = &showroom;
    ret.mainMenu = &mainMenu;
    ret.camera = &camera;
    ret.clips = camera.getComponent<MenuCameraClips>();
    ret.idlePosition = camera.transform().position();
    ret.idleRotation = camera.transform().rotation();
    ShowroomReturn* r = &ret;
    back.onClick.addPersistentListener([r] { r->Back(); }, r);

    engine::GameObject& howTo = HowToPanel::build(scene, canvasObj, mainMenu);
    howTo.setActive(false);
    if (engine::GameObject* howToBack = howTo.findChild("HowToBackButton"))
        howToBack->addComponent<engine::CancelButton>();
    // Escape (or BACK) on the map screen goes back to the showroom, as Next came from there.
    engine::Button& mapBack = W::button(mapScreen, "MapBackButton", "BACK", glm::vec2(-540, 318), glm::vec2(160, 56));
    mapBack.gameObject().addComponent<engine::CancelButton>();
    engine::GameObject* mapScreenObj = &mapScreen;
    engine::GameObject* showroomObj = &showroom;
    const game::MapDisplay* mapDisplay = mapScreen.getComponent<game::MapDisplay>();
    mapBack.onClick.addPersistentListener(
        [mapScreenObj, showroomObj, mapDisplay] {
            // Once Play is pressed the run is on its way with the car and map the player saw.
            if (mapDisplay && mapDisplay->playStarted()) return;
            mapScreenObj->setActive(false);
            showroomObj->setActive(true);
        },
        &mapBack);
    game::OptionsMenuMaster& options = OptionsPanel::build(canvasObj, OptionsPanel::Kind::MainMenu, &mainMenu);
    // The map screen and the help pages cover the title and the scenery: they carry pictures of
    // their own, and the title's letters would show through their headings.
    for (engine::GameObject* covering : {&mapScreen, &howTo})
        if (auto* dim = covering->getComponent<engine::Image>()) dim->setColor(glm::vec4(0.05f, 0.06f, 0.08f, 0.96f));
    // The money display last, so it reads over every panel (the showroom and the map screen sell).
    // Balance hides it when created; the title tap shows it.
    auto& balance = W::node(canvasObj, "Balance");
    W::place(balance, glm::vec2(1.0f, 0.0f), glm::vec2(-40, 40), glm::vec2(400, 44));
    W::panel(balance, glm::vec4(0.06f, 0.08f, 0.11f, 0.7f));
    auto& money = balance.addComponent<game::Balance>();
    money.balanceTxt = &W::label(balance, "Balance 0$", 26, engine::TextAnchor::MiddleCenter, W::kAccent);


    menu.titleScreen = &titleScreen;
    menu.mainMenu = &mainMenu;
    menu.carSelectionMenu = &showroom;
    menu.optionsMenu = &options.gameObject();
    menu.howToMenu = &howTo;
    menu.gameTitleObject = &title;
    menu.MovePos = kTitleAside;
    menu.moveSpeed = kTitleSpeed;
    return menu;
}

}  // namespace content
