/*
 * Drives the engine's input system with hand-made presses and SDL events and checks what game code
 * then reads from it. A typical test queues input through pressKey, tapKey or handleSdlEvent,
 * calls frame() so that key changes take effect, and then reads the static Input functions or the
 * InputSystem itself. Pad axes differ: they are read straight after their event, with no frame
 * between. Where a table shares one engine across its rows, keys are let go before the next row
 * begins. The pointer test uses a UI fixture instead and asks which widget each pointer hovers.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "support/UiFixture.h"

namespace engine_input_test {

using engine::Input;
using engine::InputAction;
using engine::InputDevice;
using engine::InputSystem;
using engine::KeyBindings;

constexpr double kFrame = 1.0 / 60.0;

// GoogleTest builds a new fixture object for each test, so no key, pad or binding carries over
// from one test to the next. The engine must stay declared above the reference: members are
// initialised in declaration order, and the reference is taken from the engine.
class InputTest : public ::testing::Test {
protected:
    engine::Engine engine;
    InputSystem& in = engine.ensureSystem<InputSystem>();
    void frame() { engine.frame(kFrame); }
};

// The event is zeroed first, so the fields left out here, such as the modifier state, are zero and
// not leftover stack bytes. The repeat flag is what SDL sets on the extra key-downs it sends while
// a key stays held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL puts the joystick instance id in the which field of axis events, so the instance must match
// the id given to addVirtualPad. Axis values are signed 16-bit numbers.
SDL_Event padAxisEvent(int32_t instance, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = instance;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

TEST_F(InputTest, KeysGiveRawAxesArrowsAndWasdAlike) {
    struct Case {
        std::set<std::string> held;
        float vertical, horizontal;
    };
    // Raw axes move in whole steps and are independent of each other: "w" with "a" gives 1 and -1
    // together, not a diagonal scaled down to length one.
    const Case cases[] = {
        {{}, 0, 0},
        {{"w"}, 1, 0},
        {{"up"}, 1, 0},
        {{"w", "up"}, 1, 0},  // both keys of a direction count once
        {{"s"}, -1, 0},
        {{"down", "s"}, -1, 0},
        {{"w", "s"}, 0, 0},  // opposite directions cancel
        {{"up", "s"}, 0, 0},
        {{"d"}, 0, 1},
        {{"left"}, 0, -1},
        {{"a", "right"}, 0, 0},
        {{"w", "a"}, 1, -1},
        {{"space", "e"}, 0, 0},  // keys of no axis
    };
    for (const Case& c : cases) {
        for (const auto& k : c.held) in.pressKey(k);
        // Presses only count once a frame has run, so the axes are read after it.
        frame();
        std::string held;
        for (const auto& k : c.held) held += k + " ";
        EXPECT_EQ(Input::getAxisRaw("Vertical"), c.vertical) << held;
        EXPECT_EQ(Input::getAxisRaw("Horizontal"), c.horizontal) << held;
        // The release needs a frame of its own too. Without it a key would leak into the next row:
        // a "w" still held would turn the "s" row from -1 into 0.
        for (const auto& k : c.held) in.releaseKey(k);
        frame();
    }
}

// Follows one key through press, hold and release. The down and up edges each show for exactly one
// frame, while getKey stays true from the press until the frame that handles the release.
TEST_F(InputTest, KeyDownAndUpLastOneFrame) {
    in.pressKey("escape");
    frame();
    EXPECT_TRUE(Input::getKeyDown("escape"));
    EXPECT_TRUE(Input::getKey("escape"));
    frame();
    EXPECT_FALSE(Input::getKeyDown("escape"));
    EXPECT_TRUE(Input::getKey("escape"));
    in.releaseKey("escape");
    frame();
    EXPECT_TRUE(Input::getKeyUp("escape"));
    EXPECT_FALSE(Input::getKey("escape"));
    frame();
    EXPECT_FALSE(Input::getKeyUp("escape"));
    in.tapKey("space");  // down and up within one frame
    frame();
    // A tap shorter than a frame must not get lost: both edges are visible in the same frame,
    // although the key no longer counts as held at its end.
    EXPECT_TRUE(Input::getKeyDown("space"));
    EXPECT_TRUE(Input::getKeyUp("space"));
    EXPECT_FALSE(Input::getKey("space"));
}

TEST_F(InputTest, SdlKeyEventsMapToKeyNames) {
    EXPECT_EQ(InputSystem::keyNameOf(SDLK_ESCAPE), "escape");
    EXPECT_EQ(InputSystem::keyNameOf(SDLK_w), "w");
    EXPECT_EQ(InputSystem::keyNameOf(SDLK_LSHIFT), "left shift");
    EXPECT_EQ(InputSystem::keyNameOf(SDLK_CAPSLOCK), "");
    EXPECT_TRUE(InputSystem::isKnownKeyName("f11"));
    // Key names are case-sensitive: "escape" is the name, "Escape" is not one.
    EXPECT_FALSE(InputSystem::isKnownKeyName("Escape"));

    in.handleSdlEvent(keyEvent(SDL_KEYDOWN, SDLK_UP));
    in.handleSdlEvent(keyEvent(SDL_KEYDOWN, SDLK_a));
    frame();
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 1);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1);
    // The up key is still held from the first event, so a key-down that counted here would show as
    // a second press.
    in.handleSdlEvent(keyEvent(SDL_KEYDOWN, SDLK_UP, true));  // auto-repeat: not a new press
    frame();
    EXPECT_FALSE(Input::getKeyDown("up"));
    in.handleSdlEvent(keyEvent(SDL_KEYUP, SDLK_UP));
    frame();
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 0);
    EXPECT_TRUE(Input::getKeyUp("up"));
}

TEST_F(InputTest, TheFirstGamePadFeedsTheAxesAndHotPlugs) {
    // No SDL running: a plugged-in report cannot open anything, and nothing breaks.
    SDL_Event added{};
    // No pad comes from this event, so the count stays 0 and the virtual pads below are the only
    // ones in the test.
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 0;
    in.handleSdlEvent(added);
    EXPECT_EQ(in.padCount(), 0u);

    // The ids are arbitrary instance ids. The order of adding decides which pad is first: 7 feeds
    // the axes and 8 waits behind it.
    in.addVirtualPad(7);
    in.addVirtualPad(8);
    // SDL's stick Y grows downwards, so full up is -32767 and has to come out as +1 on the
    // vertical axis.
    in.handleSdlEvent(padAxisEvent(7, SDL_CONTROLLER_AXIS_LEFTY, -32767));  // stick up
    // 3000 / 32767 is about 0.09, below the dead zone of 0.19, so the axis reads exactly 0.
    in.handleSdlEvent(padAxisEvent(7, SDL_CONTROLLER_AXIS_LEFTX, 3000));    // inside the dead zone
    in.handleSdlEvent(padAxisEvent(8, SDL_CONTROLLER_AXIS_LEFTX, -32767));  // second pad: unused
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);

    in.handleSdlEvent(padAxisEvent(7, SDL_CONTROLLER_AXIS_LEFTX, 16384));
    // Beyond the dead zone the rest of the travel is stretched back to 0..1, so there is no jump
    // at the edge. Here 16384 / 32767 is about 0.5, less 0.19 leaves 0.31, and divided by 0.81
    // that gives about 0.383.
    EXPECT_NEAR(Input::getAxisRaw("Horizontal"), (16384.0f / 32767.0f - 0.19f) / 0.81f, 1e-5);

    // Keys win over the pad when they are at least as strong.
    in.pressKey("s");
    frame();
    // The stick is still fully up at +1 and the key asks for -1. The strengths are equal, and the
    // tie goes to the key.
    EXPECT_EQ(Input::getAxisRaw("Vertical"), -1.0f);
    in.releaseKey("s");
    frame();

    // Triggers: right is gas, left is brake, when the stick rests.
    in.handleSdlEvent(padAxisEvent(7, SDL_CONTROLLER_AXIS_LEFTY, 0));
    // The stick was set back to 0 just before, since the triggers count only while it rests. A
    // fully pulled left trigger reads as -1.
    in.handleSdlEvent(padAxisEvent(7, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), -1.0f);

    // Unplugging the first pad hands the axes to the next one.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL's which is the instance id, whereas for the added event above it is a
    // device index.
    removed.cdevice.which = 7;
    in.handleSdlEvent(removed);
    EXPECT_EQ(in.padCount(), 1u);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
    // No new event came from pad 8. Its earlier full-left value was remembered while it was unused
    // and shows as soon as it becomes the first pad.
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);

    // An override replaces every device until cleared.
    in.setAxisOverride("Horizontal", 0.25f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0.25f);
    in.clearAxisOverride("Horizontal");
    // Clearing the override uncovers the pad's value again, as the stick state was kept
    // underneath.
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
}

// Reading an axis nobody set up is not an error for the caller: it gets 0. The capture collects
// the debug messages, and two reads of the same name must leave just one, so a read made every
// frame does not flood the log.
TEST_F(InputTest, UnknownAxesReadZeroAndAreReportedOnce) {
    engine::Debug::Capture capture;
    EXPECT_EQ(Input::getAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(Input::getAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(capture.count("Input axis 'Jump' is not set up"), 1u);
}

TEST_F(InputTest, FeedersRunBeforeTheFramesEventsApply) {
    int calls = 0;
    // A feeder runs once per frame, before queued input is applied, so its press is already
    // visible in that same frame. The counter limits the press to the first call.
    const int id = in.addFeeder([&] {
        if (++calls == 1) in.pressKey("return");
    });
    frame();
    EXPECT_TRUE(Input::getKeyDown("return"));  // same frame
    in.removeFeeder(id);
    frame();
    // The second frame ran after the removal, so the count stays at 1.
    EXPECT_EQ(calls, 1);
}

// Touch and mouse through SDL events, onto widgets.
class SdlPointers : public testsupport::UiFixture {};

TEST_F(SdlPointers, FingersAreNumberedAndScaledToTheScreen) {
    // The two images cover the left and right halves of a 1280 by 720 area. SDL gives finger
    // positions as fractions of the screen, so x 0.25 lands at 320 in the left image and 0.75 at
    // 960 in the right one.
    engine::GameObject& left = image("Left", 0, 0, 640, 720);
    engine::GameObject& right = image("Right", 640, 0, 640, 720);
    // The SDL finger ids are large and arbitrary; the event system is asked for small pointer
    // numbers instead, handed out in order of touch.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input().handleSdlEvent(e);
    };
    finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 1002, 0.75f, 0.5f);
    // SDL's mouse copy of a touch is ignored.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL also sends mouse events for touches, marked with this special id. If they were taken as
    // real, the mouse pointer would hover a widget too and one touch would act twice.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    input().handleSdlEvent(copy);
    frame();
    EXPECT_EQ(events().hoveredBy(0), &left);
    EXPECT_EQ(events().hoveredBy(1), &right);
    EXPECT_EQ(events().hoveredBy(engine::PointerEventData::kMouse), nullptr);
    EXPECT_EQ(input().touchCount(), 2);

    // Lifting finger 1001 frees number 0, so the next finger down gets 0 and not 2. Finger 1002
    // keeps number 1 for as long as it is down, wherever it moves.
    finger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 1003, 0.75f, 0.1f);  // takes the free number 0
    finger(SDL_FINGERMOTION, 1002, 0.25f, 0.9f);
    frame();
    EXPECT_EQ(events().hoveredBy(0), &right);
    EXPECT_EQ(events().hoveredBy(1), &left);

    // The zeroed which field differs from SDL_TOUCH_MOUSEID, so this counts as a real mouse. Mouse
    // positions are in pixels and are not scaled as the finger fractions are.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;
    input().handleSdlEvent(move);
    frame();
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 50));
    EXPECT_EQ(events().hoveredBy(engine::PointerEventData::kMouse), &left);
}

// Like padAxisEvent, this takes the instance id, so a button can be sent for one particular pad.
SDL_Event padButtonEvent(Uint32 type, int32_t instance, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = instance;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event padRemovedEvent(int32_t instance) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = instance;
    return e;
}

// A pad pulled out while a button is held sends no button-up: the button must not stay held
// (a gas bound to "pad a" would drive on by itself).
TEST_F(InputTest, UnpluggingThePadLetsGoOfItsHeldButtons) {
    struct Case {
        const char* name;
        int32_t unplugged;
        bool stillHeld;
    };
    const Case cases[] = {
        {"the first pad, whose buttons count, is pulled out", 7, false},
        {"the second pad is pulled out: the first one's button stays held", 8, true},
    };
    KeyBindings keys;
    // The gas is bound to the pad button so that a stuck button also shows on the vertical axis,
    // not only in getKey.
    keys.setKeys(InputAction::Gas, {"up", "pad a"});
    in.setKeyBindings(keys);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both pads are added again for each row, because the end of the loop body unplugs them
        // both.
        in.addVirtualPad(7);
        in.addVirtualPad(8);
        in.handleSdlEvent(padButtonEvent(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_A));
        frame();
        ASSERT_TRUE(Input::getKey("pad a"));
        ASSERT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
        in.handleSdlEvent(padRemovedEvent(c.unplugged));
        frame();
        EXPECT_EQ(Input::getKey("pad a"), c.stillHeld);
        // Letting go through an unplug looks like a normal release: the next frame has the key-up
        // edge, so code waiting for it is not left hanging.
        EXPECT_EQ(Input::getKeyUp("pad a"), !c.stillHeld);
        EXPECT_EQ(Input::getAxisRaw("Vertical"), c.stillHeld ? 1.0f : 0.0f);
        // Clears up for both rows. In the first one pad 7 is already gone, so its button-up and
        // second removal must be harmless; in the second one the button is really still held.
        in.handleSdlEvent(padButtonEvent(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_A));
        for (int32_t pad : {7, 8}) in.handleSdlEvent(padRemovedEvent(pad));
        frame();
        ASSERT_FALSE(Input::getKey("pad a"));
    }
}

// The player's keys: the axes and the pause follow the bindings, a key capture takes one press
// from everything else, the last device used, and pad rumble.

KeyBindings rebound() {
    // Moves gas, brake and steering to keys outside the arrows and WASD, so a test can tell a
    // bound key from an old default. Pad buttons go by name in the same slots as keyboard keys.
    KeyBindings k;
    k.setKeys(InputAction::Gas, {"i", ""});
    k.setKeys(InputAction::Brake, {"k", "space"});
    k.setKeys(InputAction::SteerLeft, {"j", ""});
    k.setKeys(InputAction::SteerRight, {"l", "pad x"});
    return k;
}

TEST_F(InputTest, TheAxesReadTheBoundKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> held;
        float vertical, horizontal;
    };
    const Case cases[] = {
        {"new gas", {"i"}, 1, 0},
        {"new brake, second slot", {"space"}, -1, 0},
        {"new left", {"j"}, 0, -1},
        {"a pad button bound to steer", {"pad x"}, 0, 1},
        {"old gas does nothing", {"up", "w"}, 0, 0},
        {"old steering does nothing", {"left", "d"}, 0, 0},
        {"gas and brake cancel", {"i", "k"}, 0, 0},
    };
    // Setting the bindings replaces the old ones and does not add to them, which is what the two
    // "old" rows check.
    in.setKeyBindings(rebound());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& k : c.held) in.pressKey(k);
        frame();
        EXPECT_EQ(in.axisRaw("Vertical"), c.vertical);
        EXPECT_EQ(in.axisRaw("Horizontal"), c.horizontal);
        for (const std::string& k : c.held) in.releaseKey(k);
        frame();
    }
}

TEST_F(InputTest, ThePadStillDrivesWithReboundKeys) {
    in.setKeyBindings(rebound());
    in.addVirtualPad(7);
    // The 0 is the pad's position in the list, not its instance id 7. Up is negative here as well,
    // and no key is held, so the +1 can only come from the stick.
    in.setPadState(0, {0.0f, -1.0f, 0.0f, 0.0f});  // stick up
    frame();
    EXPECT_EQ(in.axisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, ThePauseActionFollowsItsKeys) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from fresh bindings, so the pause keys of the row before are gone. The
        // tap leaves nothing held for the next row.
        KeyBindings k;
        k.setKeys(InputAction::Pause, c.pause);
        in.setKeyBindings(k);
        in.tapKey(c.key);
        frame();
        EXPECT_EQ(engine::Input::getActionDown(InputAction::Pause), c.down);
    }
}

// The captured press reaches neither the keys nor the menus; the next presses do.
TEST_F(InputTest, ACaptureTakesOnePressFromEverythingElse) {
    // The capture is armed before the presses are queued and takes the first of them when they are
    // handled. "tab" and "return" arrive in the same frame, to show that it stops after one key
    // and not at the end of the frame.
    in.beginKeyCapture();
    in.pressKey("tab");
    in.pressKey("return");
    frame();
    EXPECT_FALSE(in.key("tab"));
    EXPECT_FALSE(in.keyDown("tab"));
    EXPECT_TRUE(in.keyDown("return"));  // only the first press is taken
    EXPECT_EQ(in.takeCapturedKey(), std::optional<std::string>("tab"));
    // The first press ended the capture by itself; endKeyCapture is not needed after a key was
    // taken.
    EXPECT_FALSE(in.capturingKey());
    in.releaseKey("tab");
    frame();
    EXPECT_FALSE(in.keyUp("tab"));  // its release went with it
    // A whole new press of the same key behaves normally again, so nothing goes on blocking it
    // after the swallowed release.
    in.tapKey("tab");
    frame();
    EXPECT_TRUE(in.keyDown("tab"));
}

TEST_F(InputTest, AnEndedCaptureTakesNothing) {
    in.beginKeyCapture();
    in.endKeyCapture();
    in.tapKey("escape");
    frame();
    EXPECT_TRUE(in.keyDown("escape"));
    EXPECT_EQ(in.takeCapturedKey(), std::nullopt);
}

TEST_F(InputTest, TheLastDeviceUsed) {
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
    // The rows run in order on one system. The "same key again" row shows that a use is announced
    // even if the device stays the same, and the last row expects the Pad left by the row before
    // it. Pointer id -1 is the mouse; 0 and up are fingers.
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
    // Must match the instance id in the stick event. The value 30000 is about 0.92 of full travel,
    // well past the dead zone.
    in.addVirtualPad(3);
    int uses = 0;
    in.OnDeviceUsed.subscribe(nullptr, [&] { ++uses; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = uses;
        c.use(in);
        frame();
        EXPECT_EQ(in.lastDevice(), c.device);
        // Only asks whether the count grew, since one use may raise the event more than once.
        EXPECT_EQ(uses > before, c.counts);
    }
}

TEST_F(InputTest, RumbleIsCountedWithoutARealPad) {
    struct Case {
        const char* name;
        bool pad;
    };
    const Case cases[] = {{"no pad", false}, {"a virtual pad", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate engine for each row keeps the request count starting from zero, so both rows
        // can expect exactly 1.
        engine::Engine e;
        InputSystem& input = e.ensureSystem<InputSystem>();
        if (c.pad) input.addVirtualPad(1);
        // The result is false with a virtual pad too, as there is no hardware behind it. The
        // request is still counted and its values kept, which lets tests see a rumble on a machine
        // without a pad.
        EXPECT_FALSE(input.rumble(0.5f, 2.0f, 200));  // nothing to shake
        EXPECT_EQ(input.rumbleRequests(), 1);
        EXPECT_EQ(input.lastRumble().low, 0.5f);
        EXPECT_EQ(input.lastRumble().high, 1.0f);  // clamped
        EXPECT_EQ(input.lastRumble().ms, 200u);
    }
}

}  // namespace engine_input_test
