#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/PointerEventData.h"

namespace engine {

class GameObject;
class Graphic;
class Button;

// Turns pointers into widget events. Each pointer (the mouse, each touch finger) is over the
// topmost raycast-target graphic under it (see Canvas for the order) or over nothing. When that
// changes, pointer-exit goes to the old object and its ancestors up to (not including) the
// first ancestor shared with the new one, from the leaf upwards, then pointer-enter to the new
// object and its ancestors up to that shared ancestor. Only active, enabled handlers hear
// events (EventTrigger entries, Button looks).
//
// - A touch that goes down enters first, then presses; lifting it presses up, clicks (if it
//   comes up on the button it went down on), then exits everything it was over.
// - The mouse keeps hovering when its button is released; it exits when it leaves the window.
// - Every frame each live pointer is hit-tested again, so a widget that appears under, moves
//   under or leaves a resting pointer gets its enter or exit.
//
// Scripts and tests can also act on widgets by name (active objects only, the first found):
// click runs the click of the object's Button(s) and EventTrigger click entries; pointerEnter
// and pointerExit send that event to the object alone.
class EventSystem {
public:
    EventSystem();
    ~EventSystem();

    // The event system of the current engine.
    static EventSystem& current();

    // Pointer input, in screen pixels. InputSystem calls these at the start of a frame.
    void pointerDown(int pointerId, glm::vec2 position);
    void pointerMove(int pointerId, glm::vec2 position);
    void pointerUp(int pointerId, glm::vec2 position);
    void pointerGone(int pointerId);  // the mouse left the window: exit without a click
    void refreshHover();              // hit-test every live pointer again

    // The topmost raycast-target graphic at a screen point, or nullptr.
    Graphic* raycast(glm::vec2 position) const;
    // The object a pointer is over now (nullptr if none or no such pointer).
    GameObject* hoveredBy(int pointerId) const;
    bool isPointerOverWidget(int pointerId) const { return hoveredBy(pointerId) != nullptr; }
    // Whether some pointer is over the object (over it or a widget below it), and whether a
    // pointer that went down on it is over it now (a button's looks).
    bool isOver(const GameObject& obj) const;
    bool isPressedAndOver(const GameObject& obj) const;

    // By name, or by path "A/B/C" from an active object named A, each later part an active child
    // or, failing that, the nearest active descendant of that name. Return false when no active object has that name (click: none of them carries
    // a Button or an EventTrigger click entry). A click on an unusable button returns true
    // and runs nothing.
    bool click(std::string_view name);
    bool pointerEnter(std::string_view name);
    bool pointerExit(std::string_view name);
    // The object those three would act on, or nullptr.
    static GameObject* findByName(std::string_view name) { return findActive(name, false); }
    // The same on a given object.
    static bool clickObject(GameObject& obj);
    static void sendEnter(GameObject& obj, const PointerEventData& data);
    static void sendExit(GameObject& obj, const PointerEventData& data);

    // Forget every pointer's hover and press state (the scene went away); positions stay.
    void reset();

private:
    struct Pointer;
    Pointer* find(int pointerId);
    const Pointer* find(int pointerId) const;
    Pointer& obtain(int pointerId, glm::vec2 position);
    void hover(Pointer& p);
    void setHovered(Pointer& p, Graphic* hit);
    void remove(int pointerId);
    static GameObject* findActive(std::string_view name, bool wantClickable);

    std::vector<std::unique_ptr<Pointer>> pointers_;
};

}  // namespace engine
