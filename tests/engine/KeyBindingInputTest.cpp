// The input system with the player's keys: the axes and the pause follow the bindings, a key
// capture takes one press from everything else, the last device used, and pad rumble.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "support/UiFixture.h"

using engine::InputAction;
using engine::InputDevice;
using engine::InputSystem;
using engine::KeyBindings;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The reference is bound to the engine above it, so the two members must keep this order. A new
// fixture for each test means that bindings set in one test cannot reach another.
class KeyBindingInputTest : public ::testing::Test {
protected:
    engine::Engine engine;
    InputSystem& in = engine.ensureSystem<InputSystem>();
    void frame() { engine.frame(kFrame); }
    // Queues all the keys before the single frame, so they go down together, as the row with gas
    // and brake needs. It releases nothing: the caller must do that and run another frame.
    void hold(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) in.pressKey(k);
        frame();
    }
};

// None of these keys is an arrow or one of WASD, so a test that holds the old keys and reads 0
// proves that the defaults were replaced.
KeyBindings rebound() {
    KeyBindings k;
    k.setKeys(InputAction::Gas, {"i", ""});
    k.setKeys(InputAction::Brake, {"k", "space"});
    k.setKeys(InputAction::SteerLeft, {"j", ""});
    k.setKeys(InputAction::SteerRight, {"l", "pad x"});
    return k;
}

}  // namespace

TEST_F(KeyBindingInputTest, TheAxesReadTheBoundKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> held;
        float vertical, horizontal;
    };
    // "space" and "pad x" sit in second slots and must work as well as the first ones. "i" with
    // "k" adds +1 and -1 to 0, as opposite default keys do.
    const Case cases[] = {
        {"new gas", {"i"}, 1, 0},
        {"new brake, second slot", {"space"}, -1, 0},
        {"new left", {"j"}, 0, -1},
        {"a pad button bound to steer", {"pad x"}, 0, 1},
        {"old gas does nothing", {"up", "w"}, 0, 0},
        {"old steering does nothing", {"left", "d"}, 0, 0},
        {"gas and brake cancel", {"i", "k"}, 0, 0},
    };
    in.setKeyBindings(rebound());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold(c.held);
        EXPECT_EQ(in.axisRaw("Vertical"), c.vertical);
        EXPECT_EQ(in.axisRaw("Horizontal"), c.horizontal);
        // Released and then flushed by a frame, or the keys would add to the next row's: an "i"
        // still down would cancel the "space" of the second row.
        for (const std::string& k : c.held) in.releaseKey(k);
        frame();
    }
}

TEST_F(KeyBindingInputTest, ThePadStillDrivesWithReboundKeys) {
    in.setKeyBindings(rebound());
    in.addVirtualPad(7);
    // Addresses the pad by its position 0, although its instance id is 7. Rebinding changes only
    // keys, so the stick must still give full gas.
    in.setPadState(0, {0.0f, -1.0f, 0.0f, 0.0f});  // stick up
    frame();
    EXPECT_EQ(in.axisRaw("Vertical"), 1.0f);
}

TEST_F(KeyBindingInputTest, ThePauseActionFollowsItsKeys) {
    struct Case {
        const char* name;
        KeyBindings::Keys pause;
        const char* key;
        bool down;
    };
    const Case cases[] = {
        {"default Escape", {"escape", ""}, "escape", true},
        {"rebound to P", {"p", ""}, "p", true},
        {"rebound: Escape no longer", {"p", ""}, "escape", false},
        {"second slot", {"p", "pad start"}, "pad start", true},
    };
    // The action is read in the frame that handles the tap, because its down edge lasts for that
    // one frame. The "Escape no longer" row fails if bindings pile up instead of being replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBindings k;
        k.setKeys(InputAction::Pause, c.pause);
        in.setKeyBindings(k);
        in.tapKey(c.key);
        frame();
        EXPECT_EQ(engine::Input::getActionDown(InputAction::Pause), c.down);
    }
}

// The captured press reaches neither the keys nor the menus; the next presses do.
TEST_F(KeyBindingInputTest, ACaptureTakesOnePressFromEverythingElse) {
    // Both presses are queued after the capture starts and are handled in one frame. The earlier
    // one is captured, and the other goes through as usual.
    in.beginKeyCapture();
    in.pressKey("tab");
    in.pressKey("return");
    frame();
    EXPECT_FALSE(in.key("tab"));
    EXPECT_FALSE(in.keyDown("tab"));
    EXPECT_TRUE(in.keyDown("return"));  // only the first press is taken
    EXPECT_EQ(in.takeCapturedKey(), std::optional<std::string>("tab"));
    EXPECT_FALSE(in.capturingKey());
    // A release without a visible press would give listeners a key-up they cannot match, so it is
    // swallowed along with the press.
    in.releaseKey("tab");
    frame();
    EXPECT_FALSE(in.keyUp("tab"));  // its release went with it
    in.tapKey("tab");
    frame();
    EXPECT_TRUE(in.keyDown("tab"));
}

TEST_F(KeyBindingInputTest, AnEndedCaptureTakesNothing) {
    in.beginKeyCapture();
    // Ended before any press came, the capture leaves the next key to the game and has no key to
    // hand over.
    in.endKeyCapture();
    in.tapKey("escape");
    frame();
    EXPECT_TRUE(in.keyDown("escape"));
    EXPECT_EQ(in.takeCapturedKey(), std::nullopt);
}

// Checks both the device remembered last and the event raised on each use. Moving the mouse alone
// is not a use, so a nudge of the desk does not switch the device away from the pad.
TEST_F(KeyBindingInputTest, TheLastDeviceUsed) {
    struct Case {
        const char* name;
        std::function<void(InputSystem&)> use;
        InputDevice device;
        bool counts;  // raises OnDeviceUsed
    };
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.which = 3;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    stick.caxis.value = 30000;
    // The order of the rows matters: the final row expects the Pad that the stick row set. Pointer
    // ids from 0 up are fingers, and -1 is the mouse.
    const Case cases[] = {
        {"a finger", [](InputSystem& i) { i.pointerDown(0, {10, 10}); i.pointerUp(0, {10, 10}); }, InputDevice::Touch, true},
        {"a key", [](InputSystem& i) { i.tapKey("a"); }, InputDevice::Keyboard, true},
        {"the same key again", [](InputSystem& i) { i.tapKey("a"); }, InputDevice::Keyboard, true},
        {"a pad button", [](InputSystem& i) { i.tapKey("pad a"); }, InputDevice::Pad, true},
        {"the mouse", [](InputSystem& i) { i.pointerDown(-1, {10, 10}); i.pointerUp(-1, {10, 10}); }, InputDevice::Mouse, true},
        {"a second finger", [](InputSystem& i) { i.pointerDown(1, {10, 10}); i.pointerUp(1, {10, 10}); }, InputDevice::Touch, true},
        {"a pad stick", [stick](InputSystem& i) { i.handleSdlEvent(stick); }, InputDevice::Pad, true},
        {"a mouse move is no use", [](InputSystem& i) { i.pointerMove(-1, {20, 20}); }, InputDevice::Pad, false},
    };
    in.addVirtualPad(3);
    int uses = 0;
    // The counter only ever grows, so each row compares it with its value just before the use.
    in.OnDeviceUsed.subscribe(nullptr, [&] { ++uses; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = uses;
        c.use(in);
        frame();
        EXPECT_EQ(in.lastDevice(), c.device);
        EXPECT_EQ(uses > before, c.counts);
    }
}

TEST_F(KeyBindingInputTest, RumbleIsCountedWithoutARealPad) {
    struct Case {
        const char* name;
        bool pad;
    };
    const Case cases[] = {{"no pad", false}, {"a virtual pad", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per row, so that the number of requests is 1 in both rows and not 2 in
        // the second.
        engine::Engine e;
        InputSystem& input = e.ensureSystem<InputSystem>();
        if (c.pad) input.addVirtualPad(1);
        // False means that no motor ran. The strengths and the time are recorded all the same,
        // with 2.0 cut to 1.0.
        EXPECT_FALSE(input.rumble(0.5f, 2.0f, 200));  // nothing to shake
        EXPECT_EQ(input.rumbleRequests(), 1);
        EXPECT_EQ(input.lastRumble().low, 0.5f);
        EXPECT_EQ(input.lastRumble().high, 1.0f);  // clamped
        EXPECT_EQ(input.lastRumble().ms, 200u);
    }
}
