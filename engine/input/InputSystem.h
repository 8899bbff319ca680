#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/input/KeyBindings.h"

union SDL_Event;


namespace engine {

// The kind of device the player used last.
enum class InputDevice { None, Keyboard, Mouse, Pad, Touch };

// The player's devices: keys, game pads, the mouse and touch fingers, and the named axes made
// from them (see Input). Reached with Engine::current().ensureSystem<InputSystem>().
//
// Events are queued as they come (the window loop's handleSdlEvent, or the synthetic calls
// below) and applied at the start of the next frame (beginFrame), in order: key states, then
// pointers, which the UI EventSystem turns into widget events before any physics step or frame
// hook runs. Level inputs (axis overrides, game pad sticks) take effect at once.
class InputSystem : public EngineSystem {
public:
    // A game pad's analogue state, each in -1..1 (triggers 0..1), y of the stick down-positive
    // as pads report it.
    struct PadState {
        float leftX = 0.0f;
        float leftY = 0.0f;
        float leftTrigger = 0.0f;
        float rightTrigger = 0.0f;
    };

    InputSystem();
    ~InputSystem() override;

    static InputSystem& current();  // ensureSystem on the current engine

    // Window loop: every SDL event goes here (keys, mouse, touch, controller hot-plug and axes,
    // the mouse leaving the window). Events of other kinds are ignored. Touch positions are
    // scaled by Screen's size and mouse positions taken as they come, so the window keeps
    // Screen::setSize at its size in mouse coordinates (SDL_GetWindowSize) on every resize.
    void handleSdlEvent(const SDL_Event& event);
    // Opens the game controller subsystem if SDL is running, so pads plugged in now or later
    // report SDL_CONTROLLERDEVICEADDED. The window calls it after SDL_Init.
    static bool initGamepads();

    // Axes.
    float axisRaw(std::string_view name) const;
    void setAxisOverride(std::string_view name, float value);  // replaces keys and pads
    void clearAxisOverride(std::string_view name);
    void clearAxisOverrides();

    // The keys of the driving actions and the pause; the axes read them from now on.
    void setKeyBindings(const KeyBindings& bindings) { bindings_ = bindings; }
    const KeyBindings& keyBindings() const { return bindings_; }
    // A key bound to the action went down this frame.
    bool actionDown(InputAction action) const;

    // "Press a key": from the next key press on (pad buttons included), that press goes nowhere
    // but here (no menu focus moves, no game code sees it) until takeCapturedKey returns it or
    // the capture ends. Escape and the pad's B are captured like any other key; what they mean
    // is the caller's choice.
    void beginKeyCapture();
    void endKeyCapture();
    bool capturingKey() const { return capturing_; }
    std::optional<std::string> takeCapturedKey();

    // Keys, by lower-case name (see Input); queued until the next frame.
    void pressKey(std::string_view name);    // held until releaseKey
    void releaseKey(std::string_view name);
    void tapKey(std::string_view name);      // down and up within the next frame
    bool key(std::string_view name) const;
    bool keyDown(std::string_view name) const;
    bool keyUp(std::string_view name) const;
    // Takes a key's press out of this frame: keyDown reads false for it from now on (a menu
    // used it, so the game does not act on it too).
    void consumeKeyDown(std::string_view name);
    static bool isKnownKeyName(std::string_view name);
    // A key name as a person writes it, in any case ("Escape", "Pad X"), in the engine's
    // spelling ("escape", "pad x"), which isKnownKeyName and the key queries take.
    static std::string keyNameFrom(std::string_view written);
    // The engine's name of an SDL key code ("" if it has none).
    static std::string keyNameOf(int sdlKeycode);

    // Pointers, in screen pixels (top-left origin); queued until the next frame. The mouse is
    // PointerEventData::kMouse (-1), fingers 0, 1, ... A touch pointer ends at pointerUp; the
    // mouse lives on (hovering) until mouseLeft.
    void pointerDown(int id, glm::vec2 position);
    void pointerMove(int id, glm::vec2 position);
    void pointerUp(int id, glm::vec2 position);
    void mouseLeft();
    glm::vec2 mousePosition() const { return mouse_; }
    int touchCount() const;

    // Game pads, first plugged in first. The first one feeds the axes.
    size_t padCount() const { return pads_.size(); }
    // A pad without SDL behind it (tests); SDL axis and removal events for its instance id
    // apply to it like to a real one.
    void addVirtualPad(int32_t instanceId);
    void setPadState(size_t index, const PadState& s);
    PadState padState(size_t index) const;
    float padDeadZone = 0.19f;  // stick share that reads 0; the rest is rescaled to 0..1

    // The device of the last key press, pad button or stick, mouse press or touch (a pointer
    // id >= 0). OnDeviceUsed is raised at each of those uses, at once, so a touch pointer going
    // down reaches widgets shown for it in the same frame.
    InputDevice lastDevice() const { return lastDevice_; }
    Event OnDeviceUsed;

    // Shakes the first game pad: motor strengths 0..1 for `ms` milliseconds. Every request is
    // counted (headless too, for tests); true when a real pad took it.
    struct Rumble {
        float low = 0.0f;
        float high = 0.0f;
        uint32_t ms = 0;
    };
    bool rumble(float low, float high, uint32_t ms);
    int rumbleRequests() const { return rumbleRequests_; }
    Rumble lastRumble() const { return lastRumble_; }

    // Called at the start of every beginFrame, before the queued events are applied (scripted
    // input players, autopilots). Returns an id for removeFeeder.
    using Feeder = std::function<void()>;
    int addFeeder(Feeder f);
    void removeFeeder(int id);

    // The window lost the keyboard focus (the player switched to another window). Queued like
    // the other events and raised at the start of the next frame, after the keys held until
    // then are let go (their key-up never comes to this window).
    Event OnFocusLost;
    void loseFocus();

    void beginFrame() override;

private:
    enum class Kind { KeyDown, KeyUp, KeyTap, PointerDown, PointerMove, PointerUp, MouseLeft, FocusLost };
    struct Queued {
        Kind kind;
        std::string key;
        int pointer = 0;
        glm::vec2 position{0.0f};
    };
    struct Pad {
        int32_t instanceId;
        void* handle;  // SDL_GameController*, nullptr for a virtual pad
        PadState state;
    };
    float keyAxis(InputAction plus, InputAction minus) const;
    bool actionHeld(InputAction action) const;
    void noteDevice(InputDevice device);
    float padAxis(int which) const;
    int fingerIndex(int64_t fingerId, bool create);
    void padAdded(int deviceIndex);
    void padRemoved(int32_t instanceId);
    Pad* padByInstance(int32_t instanceId);

    std::vector<Queued> queue_;
    std::vector<std::string> held_;
    std::vector<std::string> down_;
    std::vector<std::string> up_;
    std::map<std::string, float, std::less<>> overrides_;
    mutable std::vector<std::string> unknownAxesLogged_;
    std::vector<Pad> pads_;
    std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger id -> pointer id
    std::vector<int> touchesDown_;
    glm::vec2 mouse_{0.0f};
    std::vector<std::pair<int, Feeder>> feeders_;
    std::vector<std::pair<int, Feeder>> feedersRunning_;
    int nextFeeder_ = 0;
    KeyBindings bindings_;
    bool capturing_ = false;
    std::optional<std::string> captured_;
    InputDevice lastDevice_ = InputDevice::None;
    int rumbleRequests_ = 0;
    Rumble lastRumble_;
};

}  // namespace engine
