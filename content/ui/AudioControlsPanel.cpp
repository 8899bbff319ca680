/*
 * Builds the sound, window and key page under the options root and connects it both ways to one
 * menu component. Button presses call the menu's methods, and the menu is handed the text objects
 * that show each value, many of them created empty for it to fill. The left half holds steppers
 * and toggles, the right half a row of key buttons per action, both on the same row grid. The page
 * and the key prompt above it are both left switched off.
 */
#include "content/ui/AudioControlsPanel.h"

#include <string>

#include "content/ui/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelButton.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioControlsMenu.h"

namespace content {

namespace {

using W = MenuWidgets;
using Menu = game::AudioControlsMenu;

// Row 0 is centred at 140 and each later row lies 52 lower, so row 6 is at -172. With a height of
// 44, rows are 8 apart.
constexpr float kRowTop = 140.0f;
constexpr float kRowStep = 52.0f;
constexpr float kRowHeight = 44.0f;
constexpr int kSmallCaption = 20;

float row(int i) { return kRowTop - kRowStep * static_cast<float>(i); }

// The position is the centre of the label, not its left edge: the text starts half the width to
// the left of it.
engine::Text& rowLabel(engine::GameObject& box, const std::string& name, const std::string& text, glm::vec2 at,
                       float width) {
    auto& g = W::node(box, name);
    W::place(g, glm::vec2(0.5f), at, glm::vec2(width, kRowHeight));
    return W::label(g, text, 22, engine::TextAnchor::MiddleLeft);
}

// A button with the page's smaller caption size, used for steppers, toggles and keys alike.
engine::Button& small(engine::GameObject& box, const std::string& name, const std::string& caption, glm::vec2 at,
                      glm::vec2 size) {
    engine::Button& b = W::button(box, name, caption, at, size);
    W::captionOf(b).setFontSize(kSmallCaption);
    return b;
}

// "NAME  [-] value [+]": the value's text is returned.
engine::Text& stepper(engine::GameObject& box, Menu& menu, const std::string& name, const std::string& caption, int r,
                      void (*step)(Menu&, int)) {
    // The parts run left to right without overlap: name -520 to -370, minus -363 to -307, value
    // -302 to -178, plus -173 to -117.
    const float y = row(r);
    rowLabel(box, name + "Name", caption, glm::vec2(-445, y), 150);
    engine::Button& down = small(box, name + "DownButton", "-", glm::vec2(-335, y), glm::vec2(56, kRowHeight));
    auto& value = W::node(box, name + "Value");
    W::place(value, glm::vec2(0.5f), glm::vec2(-240, y), glm::vec2(124, kRowHeight));
    engine::Text& text = W::label(value, "", 22);
    engine::Button& up = small(box, name + "UpButton", "+", glm::vec2(-145, y), glm::vec2(56, kRowHeight));
    Menu* m = &menu;
    // The step function receives only a direction, -1 or 1; how much that changes is up to the
    // menu. The menu is captured as a pointer by value, since the listener outlives this call.
    down.onClick.addPersistentListener([m, step] { step(*m, -1); }, m);
    up.onClick.addPersistentListener([m, step] { step(*m, 1); }, m);
    return text;
}

// One button as wide as a whole stepper row, from -520 to -116. Its caption doubles as the value
// display, so it starts empty and is returned for the menu to write.
engine::Text& toggle(engine::GameObject& box, Menu& menu, const std::string& name, int r, void (Menu::*flip)()) {
    engine::Button& b = small(box, name, "", glm::vec2(-318, row(r)), glm::vec2(404, kRowHeight));
    Menu* m = &menu;
    b.onClick.addPersistentListener([m, flip] { (m->*flip)(); }, m);
    return W::captionOf(b);
}

// The prompt over the page while a key is captured; only its cancel button takes pointers.
void capturePrompt(engine::GameObject& page, Menu& menu) {
    auto& layer = W::screen(page, "KeyCapture");
    auto& box = W::node(layer, "KeyCaptureBox");
    W::place(box, glm::vec2(0.5f), glm::vec2(0, 0), glm::vec2(620, 240));
    W::panel(box, glm::vec4(0.06f, 0.08f, 0.11f, 0.97f));
    auto& prompt = W::node(box, "KeyCapturePrompt");
    W::place(prompt, glm::vec2(0.5f), glm::vec2(0, 60), glm::vec2(580, 50));
    menu.capturePromptText = &W::label(prompt, "PRESS A KEY", 30, engine::TextAnchor::MiddleCenter, W::kAccent);
    auto& hint = W::node(box, "KeyCaptureHint");
    W::place(hint, glm::vec2(0.5f), glm::vec2(0, 10), glm::vec2(580, 36));
    W::label(hint, "Escape leaves the key as it is", 20, engine::TextAnchor::MiddleCenter, W::kWhite);
    engine::Button& cancel = W::button(box, "KeyCaptureCancelButton", "CANCEL", glm::vec2(0, -65), glm::vec2(220, 56));
    cancel.gameObject().addComponent<engine::CancelButton>();
    Menu* m = &menu;
    cancel.onClick.addPersistentListener([m] { m->CancelRebind(); }, m);
    // The menu gets the whole layer, not just the box, so that switching it shows or hides the box
    // with its text and cancel button together.
    menu.capturePrompt = &layer;
    layer.setActive(false);
}

}  // namespace

// Expects the options root and its box to exist. The menu component goes on the root and not on
// the page, so switching the page off does not switch off the menu's own object.
game::AudioControlsMenu& AudioControlsPanel::build(engine::GameObject& optionsRoot, engine::GameObject& optionsBox) {
    auto& menu = optionsRoot.addComponent<Menu>();
    menu.optionsBox = &optionsBox;
    auto& page = W::node(optionsRoot, "AudioControlsPage");
    page.addComponent<engine::RectTransform>().stretch();
    menu.page = &page;
    auto& box = W::node(page, "AudioControlsBox");
    W::place(box, glm::vec2(0.5f), glm::vec2(0, 0), glm::vec2(1120, 540));
    W::panel(box, glm::vec4(0.06f, 0.08f, 0.11f, 0.92f));
    auto& title = W::node(box, "AudioControlsTitle");
    W::place(title, glm::vec2(0.5f), glm::vec2(0, 232), glm::vec2(700, 52));
    W::label(title, "SOUND, WINDOW & KEYS", 36, engine::TextAnchor::MiddleCenter, W::kAccent);
    rowLabel(box, "SoundHeading", "SOUND & WINDOW", glm::vec2(-318, 188), 404).setColor(W::kAccent);
    rowLabel(box, "KeysHeading", "KEYS", glm::vec2(270, 188), 540).setColor(W::kAccent);

    using V = Menu::Volume;
    // These lambdas capture nothing, which lets them pass as the plain function pointers stepper()
    // takes; the menu therefore arrives as an argument.
    menu.masterText = &stepper(box, menu, "Master", "MASTER", 0, [](Menu& m, int s) { m.StepVolume(V::Master, s); });
    menu.effectsText = &stepper(box, menu, "Effects", "EFFECTS", 1, [](Menu& m, int s) { m.StepVolume(V::Effects, s); });
    menu.engineText = &stepper(box, menu, "Engine", "ENGINE", 2, [](Menu& m, int s) { m.StepVolume(V::Engine, s); });
    menu.muteText = &toggle(box, menu, "MuteButton", 3, &Menu::ToggleMute);
    menu.fullscreenText = &toggle(box, menu, "FullscreenButton", 4, &Menu::ToggleFullscreen);
    menu.windowSizeText = &stepper(box, menu, "WindowSize", "WINDOW", 5, [](Menu& m, int s) { m.StepWindowSize(s); });
    menu.vsyncText = &toggle(box, menu, "VsyncButton", 6, &Menu::ToggleVsync);

    // The keys: an action a row, two slots each.
    static const char* const kNames[] = {"Gas", "Brake", "SteerLeft", "SteerRight", "Pause"};
    // An action's numeric value serves as its index into kNames, its row on the page and its place
    // in keyTexts. The names must keep the enum's order, and a new action needs a name here and a
    // free row.
    for (engine::InputAction a : engine::KeyBindings::kAllActions) {
        const int r = static_cast<int>(a);
        const std::string name = kNames[r];
        rowLabel(box, name + "Name", Menu::actionCaption(a), glm::vec2(85, row(r)), 170);
        for (size_t slot = 0; slot < engine::KeyBindings::kSlots; ++slot) {
            // Only two columns are laid out, spanning 185 to 355 and 370 to 540; a third slot
            // would land on top of the second.
            const float x = slot == 0 ? 270.0f : 455.0f;
            engine::Button& b = small(box, name + "Key" + std::to_string(slot + 1) + "Button", "", glm::vec2(x, row(r)),
                                      glm::vec2(170, kRowHeight));
            // The caption is left empty here and registered with the menu under its action and
            // slot, the same pair the click passes to BeginRebind().
            menu.keyTexts[static_cast<size_t>(r)][slot] = &W::captionOf(b);
            Menu* m = &menu;
            b.onClick.addPersistentListener([m, a, slot] { m->BeginRebind(a, slot); }, m);
        }
    }
    auto& hint = W::node(box, "KeysHint");
    // The five actions fill rows 0 to 4, so the hint and the reset button take rows 5 and 6.
    // Another action would run into them.
    W::place(hint, glm::vec2(0.5f), glm::vec2(270, row(5)), glm::vec2(540, kRowHeight));
    W::label(hint, "Pick a key, then press the new one", 18, engine::TextAnchor::MiddleCenter, W::kWhite);
    // Centred at 362 and 356 wide, it reaches from 184 to 540, the width of both key columns
    // together.
    engine::Button& reset = small(box, "ResetKeysButton", "DEFAULT KEYS", glm::vec2(362, row(6)), glm::vec2(356, kRowHeight));
    engine::Button& back = W::button(box, "AudioControlsBackButton", "BACK", glm::vec2(0, -228), glm::vec2(220, 52));
    back.gameObject().addComponent<engine::CancelButton>();
    Menu* m = &menu;
    reset.onClick.addPersistentListener([m] { m->ResetKeys(); }, m);
    back.onClick.addPersistentListener([m] { m->BackButton(); }, m);

    capturePrompt(page, menu);
    // Switched off last, once the whole tree is built and the menu holds its pointers into it.
    page.setActive(false);
    return menu;
}

}  // namespace content
