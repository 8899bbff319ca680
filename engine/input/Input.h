#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/KeyBindings.h"

namespace engine {

// What game code reads of the player's devices, through the current engine's InputSystem.
//
// Named axes, raw (no smoothing; keys give exactly -1, 0 or 1):
// - "Vertical":   the gas keys = +1, the brake keys = -1; the first game pad's left stick
//                 (up = +1) and its triggers (right = +1, left = -1);
// - "Horizontal": the steer-right keys = +1, the steer-left keys = -1; the first game pad's
//                 left stick.
// The keys are the input system's KeyBindings (by default up arrow / W, down arrow / S, left
// arrow / A, right arrow / D).
// Keys: either key of a direction counts once (W and up together still give 1); opposite
// directions held together cancel to 0. Keys and the pad are merged by taking whichever has the
// larger magnitude (keys win a tie). An axis override set by a script or test replaces all of it.
// Unknown axis names read 0 and log an error once.
//
// Keys by lower-case name: "a".."z", "0".."9", "up", "down", "left", "right", "space",
// "return", "escape", "backspace", "tab", "left shift", "right shift", "left ctrl",
// "right ctrl", "left alt", "right alt", "delete", "home", "end", "page up", "page down",
// "insert", "f1".."f12"; the first game pad's buttons read as keys too: "pad a", "pad b",
// "pad x", "pad y", "pad up", "pad down", "pad left", "pad right", "pad start", "pad back".
// getKeyDown/getKeyUp hold for the frame in which the key went down/up.
class Input {
public:
    static float getAxisRaw(std::string_view axisName);
    static float getAxis(std::string_view axisName) { return getAxisRaw(axisName); }
    static bool getKey(std::string_view keyName);
    static bool getKeyDown(std::string_view keyName);
    static bool getKeyUp(std::string_view keyName);
    // A key bound to the action went down this frame (the pause: Escape unless rebound).
    static bool getActionDown(InputAction action);
    static glm::vec2 mousePosition();  // screen pixels, top-left origin
    static int touchCount();           // fingers on the screen
};

}  // namespace engine
