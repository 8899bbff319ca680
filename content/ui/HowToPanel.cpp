/*
 * Builds the how-to screen and connects it to a HowToMenuDisplay. The display receives the list of
 * pages, the menu to return to, and pointers to the title, picture, description and buttons it
 * works with. The arrows call back into the display to change the page, so the widgets hold no
 * page state of their own.
 */
#include "content/ui/HowToPanel.h"

#include "content/data/HowToPages.h"
#include "content/ui/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/HowToMenu.h"
#include "game/frontend/HowToMenuDisplay.h"

namespace content {

engine::GameObject& HowToPanel::build(engine::Scene&, engine::GameObject& canvas, engine::GameObject& previousMenu) {
    using W = MenuWidgets;
    auto& root = W::screen(canvas, "HowToMenu");
    root.addComponent<game::HowToMenu>();
    auto& display = root.addComponent<game::HowToMenuDisplay>();
    display.howToMenuSOList = HowToPages::standard();
    // Kept as a pointer, so the previous menu must outlive this display.
    display.previousMenu = &previousMenu;

    auto& title = W::node(root, "HowToTitle");
    W::place(title, glm::vec2(0.5f), glm::vec2(0, 308), glm::vec2(1000, 64));
    // Title and description start empty, as their words belong to the page being shown.
    display.mechanicName = &W::label(title, "", 44, engine::TextAnchor::MiddleCenter, W::kAccent);

    auto& frame = W::node(root, "HowToFrame");
    W::place(frame, glm::vec2(0.5f), glm::vec2(0, 76), glm::vec2(652, 372));
    W::panel(frame, W::kAccent);
    auto& picture = W::node(frame, "HowToImage");
    // An inset of 6 on every side leaves the accent colour visible as a border and gives the
    // picture 640x360, a 16:9 area.
    picture.addComponent<engine::RectTransform>().stretch(6, 6, 6, 6);
    display.mechanicImage = &W::panel(picture, glm::vec4(1.0f));

    auto& box = W::node(root, "HowToTextBox");
    W::place(box, glm::vec2(0.5f), glm::vec2(0, -196), glm::vec2(1040, 140));
    W::panel(box, glm::vec4(0.06f, 0.08f, 0.11f, 0.88f));
    auto& text = W::node(box, "HowToText");
    text.addComponent<engine::RectTransform>().stretch(24, 12, 24, 12);
    engine::Text& description = W::label(text, "", 23, engine::TextAnchor::MiddleCenter);
    description.setBold(false);
    // The description is running text, so it wraps inside the box instead of staying on one line.
    description.setWrap(true);
    display.mechanicDescription = &description;

    // The handlers capture this pointer by value, so they do not refer to a local of build() after
    // it returns.
    game::HowToMenuDisplay* d = &display;
    engine::Button& previous = W::button(root, "HowToPrevButton", "<", glm::vec2(-400, 76), glm::vec2(72, 140));
    previous.onClick.addPersistentListener([d] { d->TipChanger(-1); }, d);
    engine::Button& next = W::button(root, "HowToNextButton", ">", glm::vec2(400, 76), glm::vec2(72, 140));
    next.onClick.addPersistentListener([d] { d->TipChanger(1); }, d);
    display.previousBtn = &previous;
    display.nextBtn = &next;
    // Back's own handler is added by DisplayTip.
    display.backBtn = &W::button(root, "HowToBackButton", "BACK", glm::vec2(0, -310), glm::vec2(240, 58));
    // The root is returned active; MainMenuCanvas hides it and finds "HowToBackButton" by name to
    // add a CancelButton. Renaming that button would lose the cancel key without an error.
    return root;
}

}  // namespace content
