/*
 * Moves a button focus by keys and pad and presses the focused button. On each update the input is
 * reduced to a direction, Tab, submit and cancel; then the reachable buttons are gathered afresh,
 * a lost focus is replaced, and cancel, movement and submit are handled in that order. Between
 * frames the focus is kept as an address plus an object id, and is looked up in a fresh list
 * before the button is used.
 */
#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelButton.h"
#include "engine/ui/DefaultButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Depth first with parents before children, which gives the drawing order that marked() relies on
// to find the topmost button.
void collect(GameObject& obj, std::vector<Button*>& out) {
    if (!obj.activeInHierarchy()) return;
    if (auto* b = obj.getComponent<Button>(); b && b->navigable() && b->interactable() && b->isActiveAndEnabled())
        out.push_back(b);
    for (const auto& child : obj.children()) collect(*child, out);
}

// Climbs the parents from the hit object, so a label or icon inside a button counts as the button
// itself.
bool isSelfOrBelow(const GameObject* hit, const GameObject& obj) {
    for (; hit; hit = hit->parent())
        if (hit == &obj) return true;
    return false;
}

glm::vec2 centreOf(const Button* b) { return RectTransform::screenRectOf(b->gameObject()).center(); }

// Whichever of these went down this frame, taken from the frame so nothing else acts on it.
bool take(InputSystem& input, std::initializer_list<const char*> keys) {
    // Goes through the whole list without stopping at the first match, so two keys pressed in the
    // same frame are both consumed.
    bool any = false;
    for (const char* k : keys)
        if (input.keyDown(k)) {
            input.consumeKeyDown(k);
            any = true;
        }
    return any;
}

bool downAny(const InputSystem& input, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (input.keyDown(k)) return true;
    return false;
}

}  // namespace

std::vector<Button*> UiNavigation::candidates() {
    std::vector<Button*> all;
    UiSystem& ui = UiSystem::current();
    for (Canvas* canvas : ui.canvases()) collect(canvas->gameObject(), all);
    // Only what the player can see and point at: a button under a dimming layer or another
    // panel is out of reach.
    std::vector<Button*> out;
    const EventSystem& events = ui.eventSystem();
    for (Button* b : all) {
        const Rect r = RectTransform::screenRectOf(b->gameObject());
        if (r.width <= 0.0f || r.height <= 0.0f) continue;
        // A button also stays in the list when the raycast finds nothing at its centre; it drops
        // out when something outside its own subtree is hit.
        const Graphic* hit = events.raycast(r.center());
        if (!hit || isSelfOrBelow(&hit->gameObject(), b->gameObject())) out.push_back(b);
    }
    return out;
}

// The id is compared as well as the address, so a new button that happens to sit at the old
// address does not inherit the focus.
Button* UiNavigation::find(const std::vector<Button*>& list) const {
    // Compared, never followed: the focused button may be gone.
    for (Button* b : list)
        if (b == focused_ && b->gameObject().id() == focusedId_) return b;
    return nullptr;
}

// Gathers the candidates again, raycasts included, on every call while the focus shows.
// isFocused() is the cheap test, but it does not notice a button that has just become covered.
Button* UiNavigation::focused() const { return showing_ ? find(candidates()) : nullptr; }

bool UiNavigation::isFocused(const GameObject& obj) const {
    return showing_ && focusedObj_ == &obj && obj.id() == focusedId_;
}

std::optional<Rect> UiNavigation::focusRect() const {
    const Button* b = focused();
    if (!b) return std::nullopt;
    return RectTransform::screenRectOf(b->gameObject());
}

// The object's address and id are copied out here so that isFocused() can answer without reading
// through the button pointer.
void UiNavigation::focus(Button* button) {
    focused_ = button;
    focusedObj_ = button ? &button->gameObject() : nullptr;
    focusedId_ = button ? button->gameObject().id() : 0;
    showing_ = button != nullptr;
}

void UiNavigation::reset() {
    focus(nullptr);
    lastStick_ = {0, 0};
}

template <class T>
Button* UiNavigation::marked(const std::vector<Button*>& list) {
    Button* found = nullptr;
    for (Button* b : list)
        if (b->getComponent<T>()) found = b;
    return found;
}

// With a null start, step() finds no position in its sorted list and returns the front, which is
// the first button in reading order. The list comes by value because step() sorts its own copy.
Button* UiNavigation::first(std::vector<Button*> list) {
    if (Button* preferred = marked<DefaultButton>(list)) return preferred;
    return list.empty() ? nullptr : step(std::move(list), nullptr, 1);
}

Button* UiNavigation::step(std::vector<Button*> list, Button* from, int by) {
    if (list.empty()) return nullptr;
    // Reading order: rows (centres within a few pixels share one) top to bottom, then left to right.
    std::stable_sort(list.begin(), list.end(), [](const Button* a, const Button* b) {
        const glm::vec2 ca = centreOf(a), cb = centreOf(b);
        if (std::fabs(ca.y - cb.y) > 8.0f) return ca.y < cb.y;
        return ca.x < cb.x;
    });
    const auto it = std::find(list.begin(), list.end(), from);
    if (it == list.end()) return by >= 0 ? list.front() : list.back();
    const int n = static_cast<int>(list.size());
    const int at = static_cast<int>(it - list.begin());
    // Adding n before the second remainder keeps the index from going negative: with 3 buttons,
    // one step back from 0 gives (-1 % 3 + 3) % 3 = 2, the last one.
    return list[static_cast<size_t>(((at + by) % n + n) % n)];
}

// Scores the buttons lying in direction dir, which is a unit vector along one axis, and takes the
// lowest score. If none lies that way, it returns from, so the focus stays put. from must not be
// null.
Button* UiNavigation::toward(const std::vector<Button*>& list, Button* from, glm::vec2 dir) {
    const glm::vec2 c = centreOf(from);
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (Button* b : list) {
        if (b == from) continue;
        const glm::vec2 v = centreOf(b) - c;
        const float along = glm::dot(v, dir);
        if (along <= 1.0f) continue;
        // Straight ahead beats a closer button off to the side.
        const float score = along + 2.0f * std::fabs(v.x * dir.y - v.y * dir.x);
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best ? best : from;
}

void UiNavigation::update(InputSystem& input) {
    const glm::vec2 mouse = input.mousePosition();
    // The flag alone is cleared. The old button stays stored, yet the next arrow or Tab starts
    // from first() again and not from there.
    if (mouse != lastMouse_) showing_ = false;  // the mouse took over
    lastMouse_ = mouse;

    // The stick moves once each time it leaves the middle, not once a frame.
    glm::ivec2 stick{0};
    if (input.padCount() > 0) {
        const InputSystem::PadState s = input.padState(0);
        stick.x = s.leftX > kStickThreshold ? 1 : s.leftX < -kStickThreshold ? -1 : 0;
        stick.y = s.leftY > kStickThreshold ? 1 : s.leftY < -kStickThreshold ? -1 : 0;
    }
    glm::vec2 dir{0.0f};  // screen pixels, y down
    // One direction per frame, vertical before horizontal. A stick held up gives -1 in every frame
    // but moves once, because lastStick_.y is already -1 in the second frame; it has to drop back
    // within the threshold, or swing to the other side, to move again.
    if (downAny(input, {"up", "pad up"}) || (stick.y < 0 && lastStick_.y >= 0)) dir = {0, -1};
    else if (downAny(input, {"down", "pad down"}) || (stick.y > 0 && lastStick_.y <= 0)) dir = {0, 1};
    else if (downAny(input, {"left", "pad left"}) || (stick.x < 0 && lastStick_.x >= 0)) dir = {-1, 0};
    else if (downAny(input, {"right", "pad right"}) || (stick.x > 0 && lastStick_.x <= 0)) dir = {1, 0};
    lastStick_ = stick;
    const bool tab = input.keyDown("tab");
    const bool submit = downAny(input, {"return", "enter", "space", "pad a"});
    const bool cancel = downAny(input, {"escape", "pad b"});
    // Idle frames stop here and skip the raycasts in candidates(). While the focus shows, the
    // update goes on even without a key, to notice that the focused button has gone.
    if (dir == glm::vec2(0.0f) && !tab && !submit && !cancel && !showing_) return;

    const std::vector<Button*> list = candidates();
    Button* current = find(list);
    if (showing_ && !current) focus(first(list));  // the panel changed under the focus

    // Without a CancelButton among the candidates the key stays in the frame for game code. After
    // a press the update ends, so the list gathered before it is not used again.
    if (cancel) {
        if (Button* back = marked<CancelButton>(list)) {
            take(input, {"escape", "pad b"});
            back->press();
            return;
        }
    }
    // With no candidates, Tab and the submit keys are left unconsumed.
    if (list.empty()) return;
    if (dir != glm::vec2(0.0f) || tab) {
        if (!showing_) {
            focus(first(list));
        } else {
            const bool back = input.key("left shift") || input.key("right shift");
            // The focus is looked up again because the replacement above may have changed it. That
            // replacement also ensures find() gives toward() a real button here. Tab wins over a
            // direction pressed in the same frame.
            focus(tab ? step(list, find(list), back ? -1 : 1) : toward(list, find(list), dir));
        }
        if (tab) input.consumeKeyDown("tab");
    }
    if (submit) {
        // With one button on screen (a title, a one-button notice) or a panel's usual choice,
        // Enter presses it at once.
        Button* target = showing_ ? find(list) : list.size() == 1 ? list.front() : marked<DefaultButton>(list);
        // Consumed even when the press merely brings up the focus, so the same key does not also
        // reach game code.
        take(input, {"return", "enter", "space", "pad a"});
        if (target) target->press();
        else focus(first(list));
    }
}

}  // namespace engine
