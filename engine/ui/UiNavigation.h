#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {

class Button;
class GameObject;
class InputSystem;

// Menus without a mouse: a focus that moves among the buttons on screen and the keys and pad
// buttons that move and press it.
//
// - The candidates are the Buttons that are usable (interactable, active, enabled), navigable
//   and on top at their own centre (not under another widget, such as a dimming layer).
// - Arrows, the pad's d-pad or left stick move the focus to the nearest candidate that way; Tab
//   and Shift+Tab step through them in reading order (rows top to bottom, then left to right),
//   wrapping round. The first such key shows the focus on the first candidate.
// - Return, Enter, Space or the pad's A press the focused button (with no focus shown: the only
//   button on screen or the panel's DefaultButton, else they show the focus). The focus, when it
//   first shows, starts on the DefaultButton if the panel has one.
// - Escape or the pad's B press the panel's back button: the topmost candidate marked with a
//   CancelButton. A key the menus used is taken from the frame, so game code reading Escape
//   (a pause) does not act on the same press.
// - Moving or pressing the mouse hides the focus again; it comes back with the next key.
// While the focus shows and its button goes away (the panel changed), the first candidate of
// what is on screen takes it.
class UiNavigation {
public:
    // Reads this frame's keys and pad; the input system calls it once its events are applied.
    void update(InputSystem& input);

    // The buttons the focus can go to, in drawing order.
    static std::vector<Button*> candidates();
    // The focused button while the focus shows, else nullptr.
    Button* focused() const;
    bool isFocused(const GameObject& obj) const;
    // The focused button's rectangle on screen, for the highlight frame.
    std::optional<Rect> focusRect() const;
    void focus(Button* button);
    void reset();

    static constexpr float kStickThreshold = 0.5f;

private:
    Button* find(const std::vector<Button*>& list) const;
    static Button* first(std::vector<Button*> list);  // the panel's DefaultButton, else reading order
    // The topmost candidate whose object carries a marker of type T (the last drawn is on top).
    template <class T>
    static Button* marked(const std::vector<Button*>& list);
    static Button* step(std::vector<Button*> list, Button* from, int by);
    static Button* toward(const std::vector<Button*>& list, Button* from, glm::vec2 dir);

    Button* focused_ = nullptr;
    const GameObject* focusedObj_ = nullptr;
    uint64_t focusedId_ = 0;
    bool showing_ = false;
    glm::vec2 lastMouse_{0.0f};
    glm::ivec2 lastStick_{0};
};

}  // namespace engine
