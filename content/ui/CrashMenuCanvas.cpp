/*
 * Builds the end-of-run screen as a tree of UI objects and hands its labels and continue button to
 * a CrashMenuUI through that component's public fields. The menu root and the end message are
 * siblings under one canvas, so hiding the root leaves the message alone. The results are laid out
 * by a running y offset that goes down from the panel's top, first through the item table and then
 * through the totals. No click handlers are added here.
 */
#include "content/ui/CrashMenuCanvas.h"

#include <string>

#include <glm/glm.hpp>

#include "content/ui/CanvasWidgets.h"
#include "content/ui/EndMessageBanner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelButton.h"
#include "engine/ui/DefaultButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/CrashMenuUI.h"

namespace content {

namespace {

using engine::TextAnchor;
using widgets::node;
using widgets::panel;
using widgets::rect;
using widgets::text;

using widgets::kBottom;
using widgets::kCenter;
using widgets::kTop;
using widgets::kTopLeft;
const glm::vec4 kCaption(0.78f, 0.83f, 0.88f, 1.0f);
const glm::vec4 kMoney(0.55f, 0.92f, 0.45f, 1.0f);
using widgets::kAccent;

// Columns of the results, inside the results panel.
constexpr float kCaptionX = 32, kCaptionW = 300, kValueX = 330, kValueW = 190, kMoneyX = 540, kMoneyW = 190;
// Row height, and also the step from one item to the next, so the items stack without gaps.
constexpr float kRowH = 42;

// One line of the results as data. The two pointers to members say which CrashMenuUI fields
// receive the labels, so one function can build rows that fill different fields.
struct Row {
    const char* name;
    const char* caption;
    engine::Text* game::CrashMenuUI::*value;
    engine::Text* game::CrashMenuUI::*money;
};

// The five items, then the totals, top to bottom.
const Row kItems[] = {
    {"OnComing", "ONCOMING LANE", &game::CrashMenuUI::finalOnComingTimeText, &game::CrashMenuUI::finalOnComingTimeMoney},
    {"HighSpeed", "HIGH SPEED", &game::CrashMenuUI::finalHighSpeedText, &game::CrashMenuUI::finalHighSpeedMoney},
    {"NearMiss", "NEAR MISSES", &game::CrashMenuUI::finalNearMissAmountText, &game::CrashMenuUI::finalNearMissAmountMoney},
    {"Checkpoint", "CHECKPOINTS", &game::CrashMenuUI::finalCheckpointAmountText,
     &game::CrashMenuUI::finalCheckpointAmountMoney},
    {"Distance", "DISTANCE", &game::CrashMenuUI::distanceText, &game::CrashMenuUI::distanceMoney},
};
// build() picks these by index, since each has its own size, colour and offset: 0 must stay the
// score and 1 the money earned.
const Row kTotals[] = {
    {"FinalScore", "FINAL SCORE", &game::CrashMenuUI::finalScoreText, &game::CrashMenuUI::finalScoreMoney},
    {"FinalBalance", "MONEY EARNED", &game::CrashMenuUI::finalBalanceText, &game::CrashMenuUI::finalBalanceMoney},
};

// Cells are as tall as a row and start at its top left corner, so only x and width place them. The
// shorter header row uses them too.
engine::Text& cell(engine::GameObject& row, const std::string& name, const std::string& s, float x, float width,
                   int size, TextAnchor align, const glm::vec4& color) {
    auto& g = node(row, name);
    rect(g, kTopLeft, glm::vec2(x, 0), glm::vec2(width, kRowH));
    return text(g, s, size, align, color, true);
}

// Builds one line and stores its value and money labels in the menu. For "HighSpeed" it makes
// "HighSpeedRow" with the children "Caption", "HighSpeed" and "HighSpeedMoney", and sets
// finalHighSpeedText and finalHighSpeedMoney.
void row(game::CrashMenuUI& menu, engine::GameObject& results, const Row& r, float y, int size,
         const glm::vec4& moneyColor) {
    auto& g = node(results, std::string(r.name) + "Row");
    rect(g, kTopLeft, glm::vec2(0, y), glm::vec2(kMoneyX + kMoneyW + 30, kRowH));
    cell(g, "Caption", r.caption, kCaptionX, kCaptionW, size - 4, TextAnchor::MiddleLeft, kCaption);
    // r.value names a field, not an object; `menu.*` applies it to this menu. The "0" stands until
    // another text is set.
    menu.*r.value = &cell(g, r.name, "0", kValueX, kValueW, size, TextAnchor::MiddleRight, widgets::kWhite);
    menu.*r.money = &cell(g, std::string(r.name) + "Money", "0$", kMoneyX, kMoneyW, size, TextAnchor::MiddleRight, moneyColor);
}

engine::Button& button(engine::GameObject& parent, const char* name, const char* caption, float x,
                       const glm::vec4& color) {
    auto& g = node(parent, name);
    rect(g, kTopLeft, glm::vec2(x, 0), glm::vec2(240, 72));
    // Added directly rather than through panel(), which would turn the raycast target off and let
    // presses pass through the button.
    auto& img = g.addComponent<engine::Image>();
    img.setColor(color);
    auto& b = g.addComponent<engine::Button>();
    auto& label = node(g, std::string(name) + "Label");
    label.addComponent<engine::RectTransform>().stretch();
    text(label, caption, 22, TextAnchor::MiddleCenter, widgets::kWhite, true);
    return b;
}

}  // namespace

game::CrashMenuUI& CrashMenuCanvas::build(engine::Scene& scene) {
    auto& canvasObj = widgets::canvas(scene, "CrashMenuCanvas");

    auto& root = node(canvasObj, "CrashMenu");
    root.addComponent<engine::RectTransform>().stretch();
    auto& menu = root.addComponent<game::CrashMenuUI>();

    // Why the run ended, above the results; it speaks from the end of the run on, before the
    // menu opens, so it sits outside the menu.
    auto& message = node(canvasObj, "EndGameMessage");
    rect(message, kTop, glm::vec2(0, -26), glm::vec2(720, 104));
    // The text starts empty; EndMessageBanner keeps both panel and label disabled until there is a
    // message and the run has ended.
    menu.endGameMessage = &widgets::banner(message, "", 66, glm::vec4(1.0f, 0.36f, 0.26f, 1.0f));
    message.addComponent<EndMessageBanner>();

    auto& results = node(root, "Results");
    // 540 + 190 + 30 = 760 wide, the same sum as in row(), so the rows span the whole panel.
    rect(results, kCenter, glm::vec2(0, -8), glm::vec2(kMoneyX + kMoneyW + 30, 392));
    panel(results, glm::vec4(0.03f, 0.04f, 0.06f, 0.9f));
    auto& header = node(results, "HeaderRow");
    rect(header, kTopLeft, glm::vec2(0, -10), glm::vec2(kMoneyX + kMoneyW + 30, 30));
    cell(header, "ResultHeader", "RESULT", kValueX, kValueW, 16, TextAnchor::MiddleRight, kCaption);
    cell(header, "MoneyHeader", "MONEY", kMoneyX, kMoneyW, 16, TextAnchor::MiddleRight, kCaption);
    // Offsets are negative because y points up and the rows hang from the panel's top. The header
    // takes -10 to -40, so the items start just below it.
    float y = -44;
    for (const Row& r : kItems) {
        row(menu, results, r, y, 26, kMoney);
        y -= kRowH;
    }
    // After five items y is -44 - 5 * 42 = -254, so the line sits at -262 and the totals start at
    // -272.
    auto& rule = node(results, "Rule");
    rect(rule, kTopLeft, glm::vec2(kCaptionX, y - 8), glm::vec2(kMoneyX + kMoneyW - kCaptionX, 2));
    panel(rule, glm::vec4(1, 1, 1, 0.35f));
    y -= 18;
    row(menu, results, kTotals[0], y, 28, widgets::kWhite);
    // The extra 4 separates the larger last row from the score: it runs from -318 to -360, inside
    // the panel's height of 392. A further item would push it 42 lower and out of the panel,
    // unless the height grows too.
    row(menu, results, kTotals[1], y - kRowH - 4, 32, kAccent);

    // The ways on, the continue in the middle: hidden while there are no ads to pay for it, it
    // leaves the other two at either end.
    auto& buttons = node(root, "Buttons");
    // Three buttons 240 wide at x 0, 260 and 520 fill the 760 exactly, with gaps of 20.
    rect(buttons, kBottom, glm::vec2(0, 22), glm::vec2(760, 72));
    // The way back out of a finished run, for Escape and the pad's B too.
    button(buttons, "MainMenuButton", "MAIN MENU", 0, glm::vec4(0.20f, 0.26f, 0.36f, 0.95f))
        .gameObject()
        .addComponent<engine::CancelButton>();
    button(buttons, "RestartButton", "RESTART", 520, glm::vec4(0.80f, 0.45f, 0.12f, 0.95f))
        .gameObject()
        .addComponent<engine::DefaultButton>();
    // The only button the menu keeps a pointer to, so that it can be reached without a lookup by
    // name.
    menu.continueADSButton =
        &button(buttons, "ContinueButton", "CONTINUE (AD)", 260, glm::vec4(0.18f, 0.55f, 0.28f, 0.95f));
    return menu;
}

}  // namespace content
