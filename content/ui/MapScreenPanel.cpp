/*
 * Builds the map screen's widget tree and hands its labels, picture and buttons to a MapDisplay on
 * the root, which drives them from then on. The map and its description fill the left; the run
 * selectors, bonus, price and Buy or Play share the column on the right. Clicks run small lambdas
 * that call back into that MapDisplay, so the component must live as long as the buttons do. Most
 * positions are offsets from the centre of the 1280x720 frame, with y growing upwards.
 */
#include "content/ui/MapScreenPanel.h"

#include <string>

#include "content/data/MapList.h"
#include "content/ui/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/MapDisplay.h"

namespace content {

namespace {

using W = MenuWidgets;

// The four run selectors, top to bottom: button names, caption, label and stepper.
struct SelectorRow {
    const char* kind;
    const char* caption;
    // Text the label holds from building until the display sets another.
    const char* firstText;
    // Members of MapDisplay rather than of one object: the label field receives the Text built for
    // the row, and step is the method both arrows call. A new selector therefore needs only a
    // table entry, plus room in the column.
    engine::Text* game::MapDisplay::*label;
    void (game::MapDisplay::*step)(int);
};
const SelectorRow kSelectorRows[] = {
    {"Mode", "GAME MODE", "Endless", &game::MapDisplay::gameModeTxt, &game::MapDisplay::GameModeChanger},
    {"Condition", "TRAFFIC", "1 Way", &game::MapDisplay::gameConditionModeTxt, &game::MapDisplay::GameConditionsChanger},
    {"DayTime", "TIME OF DAY", "Day", &game::MapDisplay::gameDayTimeModeTxt, &game::MapDisplay::GameDayTimeChanger},
    {"Weather", "WEATHER", "Sunny", &game::MapDisplay::gameWeatherModeTxt, &game::MapDisplay::GameWatherChanger},
};

// The widest part of the column is a selector with its arrows, from 216 to 584. The picture's
// right arrow ends at 175, so moving either side by more than about 40 makes them meet.
constexpr float kColumn = 400.0f;  // centre of the right-hand column
constexpr float kPictureX = -225.0f;
constexpr float kPictureY = 90.0f;
const glm::vec2 kPicture(640.0f, 360.0f);
const glm::vec4 kBox(0.06f, 0.08f, 0.11f, 0.88f);

// Makes a child node for the text, placed from the parent's centre, so text inside a box uses
// coordinates relative to that box.
engine::Text& labelAt(engine::GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                      const std::string& text, int fontSize, const glm::vec4& color = W::kWhite,
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    auto& g = W::node(parent, name);
    W::place(g, glm::vec2(0.5f), position, size);
    return W::label(g, text, fontSize, align, color);
}

// Builds one selector around height y and stores its label in the display's field. The arrows sit
// 152 from the column's centre: half the box (112), a gap of 8 and half an arrow (32).
void selectorRow(engine::GameObject& parent, game::MapDisplay& display, const SelectorRow& row, float y) {
    const std::string kind = row.kind;
    labelAt(parent, kind + "Caption", glm::vec2(kColumn, y + 38), glm::vec2(360, 26), row.caption, 17, W::kAccent);
    auto& box = W::node(parent, kind + "Box");
    W::place(box, glm::vec2(0.5f), glm::vec2(kColumn, y), glm::vec2(224, 54));
    W::panel(box, kBox);
    display.*row.label = &labelAt(box, kind + "Text", glm::vec2(0, 0), glm::vec2(224, 54), row.firstText, 26);
    // The lambdas copy this pointer and the method pointer because they run long after this call
    // has returned.
    game::MapDisplay* d = &display;
    auto step = row.step;
    W::button(parent, kind + "PrevButton", "<", glm::vec2(kColumn - 152, y), glm::vec2(64, 54))
        .onClick.addPersistentListener([d, step] { (d->*step)(-1); }, d);
    W::button(parent, kind + "NextButton", ">", glm::vec2(kColumn + 152, y), glm::vec2(64, 54))
        .onClick.addPersistentListener([d, step] { (d->*step)(1); }, d);
}

}  // namespace

// The root is returned without being deactivated, so hiding the screen until it is wanted is up to
// the caller.
engine::GameObject& MapScreenPanel::build(engine::Scene&, engine::GameObject& canvas) {
    auto& root = W::screen(canvas, "MapDisplayMenu");
    auto& display = root.addComponent<game::MapDisplay>();
    display.mapScriptableObjects = MapList::standard();
    display.mapDisplay = &display;

    labelAt(root, "MapScreenTitle", glm::vec2(0, 318), glm::vec2(900, 60), "CHOOSE YOUR ROAD", 40, W::kAccent);

    // The map: picture, arrows either side, name and description below.
    auto& frame = W::node(root, "MapFrame");
    // The frame is 12 units larger than the picture each way, 652x372. The picture is inset by 6
    // on every side, which gives back 640x360 and leaves an accent border 6 wide.
    W::place(frame, glm::vec2(0.5f), glm::vec2(kPictureX, kPictureY), kPicture + glm::vec2(12.0f));
    W::panel(frame, W::kAccent);
    auto& picture = W::node(frame, "MapImage");
    picture.addComponent<engine::RectTransform>().stretch(6, 6, 6, 6);
    display.mapSprite = &W::panel(picture, glm::vec4(1.0f));
    game::MapDisplay* d = &display;
    // The centre works out at -225 - 320 - 48 = -593, so the arrow spans -625 to -561, inside the
    // frame's left edge at -640.
    W::button(root, "MapPrevButton", "<", glm::vec2(kPictureX - kPicture.x / 2 - 48, kPictureY), glm::vec2(64, 140))
        .onClick.addPersistentListener([d] { d->MapChanger(-1); }, d);
    W::button(root, "MapNextButton", ">", glm::vec2(kPictureX + kPicture.x / 2 + 48, kPictureY), glm::vec2(64, 140))
        .onClick.addPersistentListener([d] { d->MapChanger(1); }, d);

    auto& info = W::node(root, "MapInfo");
    W::place(info, glm::vec2(0.5f), glm::vec2(kPictureX, -185), glm::vec2(kPicture.x + 12, 150));
    W::panel(info, kBox);
    display.mapName = &labelAt(info, "MapName", glm::vec2(0, 45), glm::vec2(600, 46), "", 34, W::kWhite);
    engine::Text& description = labelAt(info, "MapDescription", glm::vec2(0, -22), glm::vec2(600, 84), "", 20,
                                        glm::vec4(0.85f, 0.88f, 0.92f, 1.0f), engine::TextAnchor::UpperCenter);
    description.setBold(false);
    description.setWrap(true);
    display.mapDescription = &description;

    // The run configuration.
    float y = 250.0f;
    // The rows land at 250, 152, 54 and -44. The last box ends at -71, just above the bonus line,
    // whose top is at -84; a fifth row would need the lower block moved.
    for (const SelectorRow& row : kSelectorRows) {
        selectorRow(root, display, row, y);
        y -= 98.0f;
    }

    // Bonus, price and the one button that fits the map's lock state.
    labelAt(root, "MapBonusCaption", glm::vec2(kColumn - 60, -104), glm::vec2(220, 40), "SCORE BONUS", 20, W::kAccent,
            engine::TextAnchor::MiddleRight);
    display.mapBonus = &labelAt(root, "MapBonus", glm::vec2(kColumn + 110, -104), glm::vec2(110, 40), "0%", 30);
    display.mapPrice = &labelAt(root, "MapPrice", glm::vec2(kColumn, -160), glm::vec2(360, 44), "", 28);
    // Has the same position and size as Play below, so the two must not be shown together.
    engine::Button& buy = W::button(root, "BuyMapButton", "BUY", glm::vec2(kColumn, -232), glm::vec2(300, 72));
    buy.onClick.addPersistentListener([d] { d->BuyMap(); }, d);
    display.buyBtn = &buy;
    engine::Button& play = W::button(root, "MapPlayButton", "PLAY", glm::vec2(kColumn, -232), glm::vec2(300, 72));
    W::captionOf(play).setColor(W::kAccent);
    // The default button answers Return, so it goes on Play and not on Buy, where a key press
    // could spend money.
    play.gameObject().addComponent<engine::DefaultButton>();
    // Play's own handler is added by DisplayMap, for the map on show.
    display.playBtn = &play;
    return root;
}

}  // namespace content
