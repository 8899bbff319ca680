/*
 * Gathers keyboard, mouse, touch and game pad input and turns it once a frame into state that game
 * code can read. SDL events and calls such as pressKey push into one queue; beginFrame runs the
 * feeders, then works through the queue in order, updating the held, pressed and released key
 * names and passing pointers to the EventSystem. Sticks, triggers and axis overrides bypass the
 * queue and are read as they stand when an axis is asked for. The pressed and released lists last
 * from one beginFrame to the next, so it must run before the frame's readers.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

struct KeyName {
    SDL_Keycode code;
    const char* name;
};

// Built on first use and kept. The names are lower case and compared exactly, so text in any case
// has to go through keyNameFrom first.
const std::vector<KeyName>& keyTable() {
    static const std::vector<KeyName> table = [] {
        std::vector<KeyName> t = {
            {SDLK_UP, "up"},           {SDLK_DOWN, "down"},           {SDLK_LEFT, "left"},
            {SDLK_RIGHT, "right"},     {SDLK_SPACE, "space"},         {SDLK_RETURN, "return"},
            {SDLK_KP_ENTER, "enter"},  {SDLK_ESCAPE, "escape"},       {SDLK_BACKSPACE, "backspace"},
            {SDLK_TAB, "tab"},         {SDLK_LSHIFT, "left shift"},   {SDLK_RSHIFT, "right shift"},
            {SDLK_LCTRL, "left ctrl"}, {SDLK_RCTRL, "right ctrl"},    {SDLK_LALT, "left alt"},
            {SDLK_RALT, "right alt"},  {SDLK_DELETE, "delete"},       {SDLK_HOME, "home"},
            {SDLK_END, "end"},         {SDLK_PAGEUP, "page up"},      {SDLK_PAGEDOWN, "page down"},
            {SDLK_INSERT, "insert"},   {SDLK_F1, "f1"},               {SDLK_F2, "f2"},
            {SDLK_F3, "f3"},           {SDLK_F4, "f4"},               {SDLK_F5, "f5"},
            {SDLK_F6, "f6"},           {SDLK_F7, "f7"},               {SDLK_F8, "f8"},
            {SDLK_F9, "f9"},           {SDLK_F10, "f10"},             {SDLK_F11, "f11"},
            {SDLK_F12, "f12"},
        };
        static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        // SDL's key codes for letters and digits are their ASCII values and so run without gaps:
        // SDLK_a + 2 is SDLK_c.
        for (int i = 0; i < 26; ++i) t.push_back({SDLK_a + i, letters[i]});
        for (int i = 0; i < 10; ++i) t.push_back({SDLK_0 + i, digits[i]});
        return t;
    }();
    return table;
}

struct PadButtonName {
    SDL_GameControllerButton button;
    const char* name;
};

// The "pad " prefix matters: beginFrame tells a pad from the keyboard by it. Buttons without a row
// here are ignored.
constexpr PadButtonName kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "pad a"},          {SDL_CONTROLLER_BUTTON_B, "pad b"},
    {SDL_CONTROLLER_BUTTON_X, "pad x"},          {SDL_CONTROLLER_BUTTON_Y, "pad y"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "pad up"},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "pad down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad left"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "pad right"},
    {SDL_CONTROLLER_BUTTON_START, "pad start"},  {SDL_CONTROLLER_BUTTON_BACK, "pad back"},
};

bool contains(const std::vector<std::string>& v, std::string_view s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

void eraseName(std::vector<std::string>& v, std::string_view s) {
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

// SDL's range is -32768 to 32767, so the lowest value divides to slightly less than -1 and needs
// the clamp.
float stickValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// The larger magnitude wins; the first argument wins a tie.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

InputSystem::InputSystem() = default;

// Handles may be closed only while SDL's controller subsystem is still running, so after an SDL
// shutdown they are left alone. Virtual pads have no handle.
InputSystem::~InputSystem() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (Pad& p : pads_)
            if (p.handle) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.handle));
}

InputSystem& InputSystem::current() { return Engine::current().ensureSystem<InputSystem>(); }

bool InputSystem::initGamepads() {
    if (SDL_WasInit(0) == 0) return false;  // no SDL running (headless)
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// ---------------------------------------------------------------------------------------------
// SDL events

void InputSystem::handleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so that holding a key does not queue a stream of presses.
            if (e.key.repeat) return;
            std::string name = keyNameOf(e.key.keysym.sym);
            // A key without a name in the table goes no further, so it can be neither read nor
            // captured.
            if (name.empty()) return;
            queue_.push_back({e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, std::move(name)});
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a touch
            queue_.push_back({Kind::PointerMove, {}, PointerEventData::kMouse,
                              {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as a pointer. Without the touch test a finger would press
            // twice, once as itself and once as SDL's mouse copy.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp, {},
                              PointerEventData::kMouse,
                              {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down is given a number; a move or lift of an unknown finger gets
            // -1 and is dropped.
            const int id = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;
            UiSystem& ui = UiSystem::current();
            // SDL reports touches as fractions of the window, so they are scaled to the pixels the
            // mouse uses: 0.5 on a screen 1280 wide is 640.
            const glm::vec2 pos{e.tfinger.x * static_cast<float>(ui.screenWidth()),
                                e.tfinger.y * static_cast<float>(ui.screenHeight())};
            const Kind k = e.type == SDL_FINGERDOWN ? Kind::PointerDown
                           : e.type == SDL_FINGERUP ? Kind::PointerUp
                                                    : Kind::PointerMove;
            queue_.push_back({k, {}, id, pos});
            // The queued event already carries the number, so the finger can be forgotten now and
            // its number given to the next one.
            if (e.type == SDL_FINGERUP)
                fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                              [&](const auto& f) { return f.first == e.tfinger.fingerId; }),
                               fingers_.end());
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) queue_.push_back({Kind::MouseLeft, {}});
            // This goes through the queue too, so key presses that came before the loss are
            // handled before it.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) loseFocus();
            return;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event alone SDL's which is a device index; the removal, button and axis
            // events carry the instance id instead.
            padAdded(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            padRemoved(e.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Only the first pad, the one that drives the axes too.
            if (pads_.empty() || pads_.front().instanceId != e.cbutton.which) return;
            for (const PadButtonName& b : kPadButtons)
                if (b.button == e.cbutton.button)
                    queue_.push_back({e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::KeyDown : Kind::KeyUp, b.name});
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* p = padByInstance(e.caxis.which);
            if (!p) return;
            const float v = stickValue(e.caxis.value);
            // Half travel is asked for so that a slightly drifting stick does not count as use.
            // This raises OnDeviceUsed while the SDL event is handled, not in beginFrame as keys
            // and pointers do.
            if (std::fabs(v) > 0.5f && p == &pads_.front()) noteDevice(InputDevice::Pad);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: p->state.leftX = v; break;
                // Kept as SDL gives it, with down positive; padAxis turns the sign round.
                case SDL_CONTROLLER_AXIS_LEFTY: p->state.leftY = v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: p->state.leftTrigger = std::max(0.0f, v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: p->state.rightTrigger = std::max(0.0f, v); break;
                default: break;
            }
            return;
        }
        default:
            return;
    }
}

// Gives SDL's arbitrary finger ids small numbers that serve as pointer ids. With 0 and 2 on the
// screen, the next finger gets 1.
int InputSystem::fingerIndex(int64_t fingerId, bool create) {
    for (const auto& f : fingers_)
        if (f.first == fingerId) return f.second;
    if (!create) return -1;
    // The lowest number no finger on the screen uses.
    int id = 0;
    // The list is in no numeric order, so each hit calls for another pass. With 1 and 0 listed,
    // the first pass moves id from 0 to 1, the second to 2, and the third finds no clash.
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& f : fingers_)
            if (f.second == id) {
                taken = true;
                ++id;
            }
    }
    fingers_.push_back({fingerId, id});
    return id;
}

// ---------------------------------------------------------------------------------------------
// Game pads

void InputSystem::padAdded(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Debug::logWarning(std::string("game pad could not be opened: ") + SDL_GetError());
        return;
    }
    // The device index can shift as pads come and go; the instance id stays with a pad while it is
    // connected, so it is the key here.
    const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (padByInstance(instance)) {
        // SDL counts how often a controller is opened, so this close gives back only the second
        // opening.
        SDL_GameControllerClose(c);  // announced twice; keep the one we have
        return;
    }
    // Order of arrival matters: the pad at the front drives the axes and buttons and gets the
    // rumble.
    pads_.push_back(Pad{instance, c, {}});
}

void InputSystem::padRemoved(int32_t instanceId) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instanceId == instanceId; });
    if (it == pads_.end()) return;
    // A pad pulled out sends no button-ups: its held buttons are let go here, or a gas bound to
    // one would drive on by itself. Only the first pad's buttons are ever held.
    if (it == pads_.begin())
        for (const PadButtonName& b : kPadButtons) queue_.push_back({Kind::KeyUp, b.name});
    if (it->handle && SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
    // If this was the front pad, the next one moves up and takes over. That is why the releases
    // are queued first, while it is still known which pad is leaving.
    pads_.erase(it);
}

InputSystem::Pad* InputSystem::padByInstance(int32_t instanceId) {
    for (Pad& p : pads_)
        if (p.instanceId == instanceId) return &p;
    return nullptr;
}

// The null handle marks a pad without hardware: it feeds the axes like a real one, but closing and
// rumble pass it by. An id already present is left unchanged.
void InputSystem::addVirtualPad(int32_t instanceId) {
    if (!padByInstance(instanceId)) pads_.push_back(Pad{instanceId, nullptr, {}});
}

void InputSystem::setPadState(size_t index, const PadState& s) {
    if (index < pads_.size()) pads_[index].state = s;
}

InputSystem::PadState InputSystem::padState(size_t index) const {
    return index < pads_.size() ? pads_[index].state : PadState{};
}

// Reads the first pad only: 0 asks for the horizontal axis, any other value for the vertical.
float InputSystem::padAxis(int which) const {
    if (pads_.empty()) return 0.0f;
    const PadState& s = pads_.front().state;
    // Stopping short of 1 keeps the division below from dividing by zero.
    const float dead = std::clamp(padDeadZone, 0.0f, 0.99f);
    auto shape = [dead](float v) {
        const float m = std::fabs(v);
        // What lies beyond the dead zone is stretched to the full range, so there is no jump at
        // its edge. With a dead zone of 0.2, an input of 0.2 gives 0, 0.6 gives 0.5 and 1 gives 1.
        if (m <= dead) return 0.0f;
        return std::copysign(std::min(1.0f, (m - dead) / (1.0f - dead)), v);
    };
    if (which == 0) return shape(s.leftX);
    // Vertical: stick up is positive (pads report down-positive); right trigger gas, left brake.
    const float stick = shape(-s.leftY);
    // Both triggers fully pulled give 1 - 1 = 0, which leaves the stick to decide.
    const float triggers = shape(s.rightTrigger) - shape(s.leftTrigger);
    return stronger(stick, triggers);
}

// ---------------------------------------------------------------------------------------------
// Axes and keys

bool InputSystem::actionHeld(InputAction action) const {
    // Empty names among an action's keys are passed over, so they match nothing.
    for (const std::string& k : bindings_.keys(action))
        if (!k.empty() && contains(held_, k)) return true;
    return false;
}

// Reads this frame's presses rather than the held keys, so a tap counts here although actionHeld
// does not see it.
bool InputSystem::actionDown(InputAction action) const {
    for (const std::string& k : bindings_.keys(action))
        if (!k.empty() && contains(down_, k)) return true;
    return false;
}

float InputSystem::keyAxis(InputAction plus, InputAction minus) const {
    return (actionHeld(plus) ? 1.0f : 0.0f) - (actionHeld(minus) ? 1.0f : 0.0f);
}

float InputSystem::axisRaw(std::string_view name) const {
    // An override hides keys and pad alike, and it is found before the name is checked, so it
    // works for a name that is otherwise unknown.
    if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
    if (name == "Vertical") return stronger(keyAxis(InputAction::Gas, InputAction::Brake), padAxis(1));
    if (name == "Horizontal") return stronger(keyAxis(InputAction::SteerRight, InputAction::SteerLeft), padAxis(0));
    if (!contains(unknownAxesLogged_, name)) {
        unknownAxesLogged_.emplace_back(name);
        Debug::logError("Input axis '" + std::string(name) + "' is not set up");
    }
    return 0.0f;
}

void InputSystem::setAxisOverride(std::string_view name, float value) {
    overrides_[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

void InputSystem::clearAxisOverride(std::string_view name) {
    if (auto it = overrides_.find(name); it != overrides_.end()) overrides_.erase(it);
}

void InputSystem::clearAxisOverrides() { overrides_.clear(); }

// These three only queue. The change shows after the next beginFrame, or in the current one when a
// feeder makes the call. The name is not checked.
void InputSystem::pressKey(std::string_view name) { queue_.push_back({Kind::KeyDown, std::string(name)}); }
void InputSystem::releaseKey(std::string_view name) { queue_.push_back({Kind::KeyUp, std::string(name)}); }
void InputSystem::tapKey(std::string_view name) { queue_.push_back({Kind::KeyTap, std::string(name)}); }
bool InputSystem::key(std::string_view name) const { return contains(held_, name); }
bool InputSystem::keyDown(std::string_view name) const { return contains(down_, name); }
bool InputSystem::keyUp(std::string_view name) const { return contains(up_, name); }
// Hides the press from whoever asks keyDown or actionDown later in the frame; the key still reads
// as held.
void InputSystem::consumeKeyDown(std::string_view name) { eraseName(down_, name); }

std::string InputSystem::keyNameFrom(std::string_view written) {
    std::string name(written);
    // Taking the character as unsigned matters: std::tolower is undefined for negative values,
    // which bytes from 0x80 up would be where char is signed.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

bool InputSystem::isKnownKeyName(std::string_view name) {
    for (const KeyName& k : keyTable())
        if (name == k.name) return true;
    for (const PadButtonName& b : kPadButtons)
        if (name == b.name) return true;
    return false;
}

// An empty result means the key has no name, and handleSdlEvent then drops the event.
std::string InputSystem::keyNameOf(int sdlKeycode) {
    for (const KeyName& k : keyTable())
        if (k.code == sdlKeycode) return k.name;
    return {};
}

// ---------------------------------------------------------------------------------------------
// Pointers

void InputSystem::pointerDown(int id, glm::vec2 position) { queue_.push_back({Kind::PointerDown, {}, id, position}); }
void InputSystem::pointerMove(int id, glm::vec2 position) { queue_.push_back({Kind::PointerMove, {}, id, position}); }
void InputSystem::pointerUp(int id, glm::vec2 position) { queue_.push_back({Kind::PointerUp, {}, id, position}); }
void InputSystem::mouseLeft() { queue_.push_back({Kind::MouseLeft, {}}); }

// Arms the capture: beginFrame stores the next fresh press and takeCapturedKey hands it over. A
// key left from an earlier capture is cleared, or it would be returned as the new one.
void InputSystem::beginKeyCapture() {
    capturing_ = true;
    captured_.reset();
}

void InputSystem::endKeyCapture() {
    capturing_ = false;
    captured_.reset();
}

// The swap empties the store, so a key is handed out once. While nothing has been pressed the
// capture stays armed, so this can be polled each frame.
std::optional<std::string> InputSystem::takeCapturedKey() {
    std::optional<std::string> key;
    key.swap(captured_);
    if (key) capturing_ = false;
    return key;
}

// The event is raised on each use, also when the device is the same as before, so listeners must
// expect repeats.
void InputSystem::noteDevice(InputDevice device) {
    lastDevice_ = device;
    OnDeviceUsed.raise();
}

bool InputSystem::rumble(float low, float high, uint32_t ms) {
    // The request is noted before the pad is looked for, so the count and the last values are kept
    // even when nothing can shake.
    ++rumbleRequests_;
    lastRumble_ = {std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), ms};
    if (pads_.empty() || !pads_.front().handle || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    // SDL wants motor strengths from 0 to 65535; the clamp above keeps the result in 16 bits. A
    // strength of 0.5 becomes 32768.
    auto motor = [](float v) { return static_cast<Uint16>(std::lround(v * 65535.0f)); };
    return SDL_GameControllerRumble(static_cast<SDL_GameController*>(pads_.front().handle), motor(lastRumble_.low),
                                    motor(lastRumble_.high), ms) == 0;
}

// Counts the touches beginFrame has handled, not SDL's finger list, so fingers put down through
// pointerDown are included.
int InputSystem::touchCount() const { return static_cast<int>(touchesDown_.size()); }

int InputSystem::addFeeder(Feeder f) {
    // The counter only goes up, so removing a feeder does not free its id for a later one.
    feeders_.push_back({++nextFeeder_, std::move(f)});
    return nextFeeder_;
}

void InputSystem::removeFeeder(int id) {
    feeders_.erase(std::remove_if(feeders_.begin(), feeders_.end(), [id](const auto& f) { return f.first == id; }),
                   feeders_.end());
}

// ---------------------------------------------------------------------------------------------
// The frame

void InputSystem::loseFocus() { queue_.push_back({Kind::FocusLost, {}}); }

void InputSystem::beginFrame() {
    {
        // Run copies: a feeder may remove itself. The copy list keeps its capacity, so a frame
        // with feeders allocates nothing.
        feedersRunning_.assign(feeders_.begin(), feeders_.end());
        // Feeders run before the queue is taken, so what they queue is handled in this same frame.
        // They also run before the lists below are cleared and still see the previous frame's
        // presses.
        for (auto& f : feedersRunning_) f.second();
        feedersRunning_.clear();
    }
    down_.clear();
    up_.clear();
    std::vector<Queued> events;
    // Handlers called in the loop may queue more input. It lands in the emptied queue_ and waits
    // for the next frame instead of changing the list being walked.
    events.swap(queue_);
    EventSystem* ui = nullptr;
    auto eventSystem = [&]() -> EventSystem& {
        // Looked up at the first pointer event, so a frame with keys alone does not ask for it
        // here.
        if (!ui) ui = &UiSystem::current().eventSystem();
        return *ui;
    };
    auto deviceOf = [](const std::string& key) {
        return key.rfind("pad ", 0) == 0 ? InputDevice::Pad : InputDevice::Keyboard;
    };
    for (const Queued& q : events) {
        // A captured press, and its release, go to the capture alone.
        if (capturing_ && !captured_ && (q.kind == Kind::KeyDown || q.kind == Kind::KeyTap) && !contains(held_, q.key)) {
            // A key already down when the capture began does not count as a press. The captured
            // key never enters held_, so its release later finds nothing to let go and stays out
            // of up_.
            captured_ = q.key;
            continue;
        }
        switch (q.kind) {
            case Kind::KeyDown:
                noteDevice(deviceOf(q.key));
                // A second press without a release between is no new press, so keyDown does not
                // hold again.
                if (!contains(held_, q.key)) {
                    held_.push_back(q.key);
                    down_.push_back(q.key);
                }
                break;
            case Kind::KeyUp:
                // Releases of keys that are not held are ignored. padRemoved relies on this when
                // it queues a release for each named button.
                if (contains(held_, q.key)) {
                    eraseName(held_, q.key);
                    up_.push_back(q.key);
                }
                break;
            case Kind::KeyTap:
                noteDevice(deviceOf(q.key));
                // A tap shows in both lists for one frame but is not held, so it does not move an
                // axis. If the key was held already, the tap only releases it.
                if (!contains(held_, q.key)) down_.push_back(q.key);
                eraseName(held_, q.key);
                up_.push_back(q.key);
                break;
            case Kind::PointerDown:
                // Fingers are numbered from 0 up, so a negative id is taken as the mouse.
                noteDevice(q.pointer >= 0 ? InputDevice::Touch : InputDevice::Mouse);
                if (q.pointer == PointerEventData::kMouse) mouse_ = q.position;
                else if (std::find(touchesDown_.begin(), touchesDown_.end(), q.pointer) == touchesDown_.end())
                    touchesDown_.push_back(q.pointer);
                eventSystem().pointerDown(q.pointer, q.position);
                break;
            case Kind::PointerMove:
                if (q.pointer == PointerEventData::kMouse) mouse_ = q.position;
                eventSystem().pointerMove(q.pointer, q.position);
                break;
            case Kind::PointerUp:
                if (q.pointer == PointerEventData::kMouse) mouse_ = q.position;
                // The mouse is not in this list, so for it nothing is removed.
                touchesDown_.erase(std::remove(touchesDown_.begin(), touchesDown_.end(), q.pointer), touchesDown_.end());
                eventSystem().pointerUp(q.pointer, q.position);
                break;
            case Kind::MouseLeft:
                eventSystem().pointerGone(PointerEventData::kMouse);
                break;
            case Kind::FocusLost:
                // Key-ups may go to another window from now on, so each held key is released here,
                // or it would stay down. A release that still arrives finds nothing held and is
                // ignored.
                for (std::string& k : held_) up_.push_back(std::move(k));
                held_.clear();
                OnFocusLost.raise();
                break;
        }
    }
    // Widgets may have appeared under, or moved away from, pointers that did not move.
    if (auto* uiSystem = Engine::current().system<UiSystem>()) {
        // This follows the whole queue, so hover is judged by where the pointers ended up this
        // frame.
        uiSystem->eventSystem().refreshHover();
        // Keys and pad buttons reach the menus before any game code reads them.
        uiSystem->navigation().update(*this);
    }
}

}  // namespace engine
