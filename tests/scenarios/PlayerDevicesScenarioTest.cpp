// The player's devices in a real driving scene, headless: the touch controls out of view until
// a finger comes, the pause key as bound, and the pad's rumble on hits and the wreck.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/UserSettingsStore.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/PadRumble.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/PauseMenu.h"
#include "game/hud/TouchControlsVisibility.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "support/DriveRig.h"

namespace scenarios_player_devices_scenario_test {

using engine::GameObject;
using engine::InputSystem;
using testsupport::DriveRig;

glm::vec2 centre(const char* name) { return engine::RectTransform::screenRectOf(*GameObject::find(name)).center(); }

// Drawn and taking pointers, as the player sees the pads.
bool padsShown() {
    for (const char* pad : {"TurnLeft", "TurnRight", "Gas", "Brake"}) {
        const auto* img = GameObject::find(pad)->getComponent<engine::Image>();
        if (img->color().a == 0.0f || !img->raycastTarget()) return false;
    }
    return true;
}

TEST(PlayerDevices, TouchControlsShowForAFingerAndHideForOtherDevices) {
    struct Step {
        const char* name;
        std::function<void(InputSystem&)> use;
        bool shown;
    };
    const glm::vec2 road(640, 300);  // above the pads
    const Step steps[] = {
        {"at the start", [](InputSystem&) {}, false},
        {"a finger on the road", [&](InputSystem& i) { i.pointerDown(0, road); }, true},
        {"a key while the finger stays", [](InputSystem& i) { i.tapKey("a"); }, true},
        {"the finger lifts", [&](InputSystem& i) { i.pointerUp(0, road); }, true},
        {"a key", [](InputSystem& i) { i.tapKey("a"); }, false},
        {"a finger again", [&](InputSystem& i) { i.pointerDown(0, road); i.pointerUp(0, road); }, true},
        {"a mouse press", [&](InputSystem& i) { i.pointerDown(-1, road); i.pointerUp(-1, road); }, false},
        {"a finger", [&](InputSystem& i) { i.pointerDown(1, road); i.pointerUp(1, road); }, true},
        {"a pad button", [](InputSystem& i) { i.tapKey("pad a"); }, false},
    };
    DriveRig rig;
    auto& input = InputSystem::current();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.use(input);
        rig.frames(1);
        EXPECT_EQ(padsShown(), s.shown);
    }
}

// Hidden pads still work by name (scripts, tests), and the mouse does not press what it cannot see.
TEST(PlayerDevices, HiddenTouchControlsAnswerByNameButNotToTheMouse) {
    DriveRig rig;
    auto* physics = rig.car().getComponent<game::PlayerCarPhysics>();
    auto& input = InputSystem::current();
    ASSERT_FALSE(padsShown());
    input.pointerDown(-1, centre("Gas"));
    rig.frames(2);
    EXPECT_EQ(physics->moveInput, 0.0f) << "the mouse on a hidden pedal";
    input.pointerUp(-1, centre("Gas"));
    ASSERT_TRUE(engine::EventSystem::current().pointerEnter("Gas"));
    rig.frames(2);
    EXPECT_EQ(physics->moveInput, 1.0f);
    ASSERT_TRUE(engine::EventSystem::current().pointerExit("Gas"));
    rig.frames(2);
    EXPECT_EQ(physics->moveInput, 0.0f);
    EXPECT_FALSE(padsShown());
}

TEST(PlayerDevices, ThePauseKeyFollowsItsBinding) {
    DriveRig rig;
    engine::UserSettings s = engine::UserSettingsStore::current().settings();
    s.keys.setKeys(engine::InputAction::Pause, {"p", ""});
    engine::UserSettingsStore::current().change(s);
    const auto menus = GameObject::findObjectsOfType<game::PauseMenu>(true);
    ASSERT_FALSE(menus.empty());
    struct Step {
        const char* key;
        bool paused;
    };
    const Step steps[] = {{"escape", false}, {"p", true}, {"p", false}, {"escape", false}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.key);
        InputSystem::current().tapKey(st.key);
        rig.frames(2);
        EXPECT_EQ(menus.front()->isPaused, st.paused);
        EXPECT_EQ(rig.engine().timeScale(), st.paused ? 0.0f : 1.0f);
    }
}

TEST(PlayerDevices, ThePadRumblesOnACostlyHitAndHarderOnTheWreck) {
    struct Case {
        const char* name;
        std::function<void(game::PlayerCollision&)> happen;
        game::PadRumble::Pulse pulse;
    };
    const Case cases[] = {
        {"a hit that costs health", [](game::PlayerCollision& c) { c.Damage(20); }, game::PadRumble::kHit},
        {"the wreck", [](game::PlayerCollision& c) { c.OnHealthZero.raise(&c); }, game::PadRumble::kWreck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig rig;
        auto& input = InputSystem::current();
        input.addVirtualPad(5);
        rig.seconds(0.5);
        EXPECT_EQ(input.rumbleRequests(), 0) << "driving alone";
        auto* condition = rig.car().getComponent<game::PlayerCollision>();
        ASSERT_NE(condition, nullptr);
        c.happen(*condition);
        EXPECT_EQ(input.rumbleRequests(), 1);
        EXPECT_EQ(input.lastRumble().low, c.pulse.low);
        EXPECT_EQ(input.lastRumble().high, c.pulse.high);
        EXPECT_EQ(input.lastRumble().ms, c.pulse.ms);
    }
}

// The pause key on the sound and keys page of a paused run steps back to the pause menu, and
// the options open on their own box the next time.
TEST(PlayerDevices, ThePauseKeyLeavesTheSettingsPageForThePauseMenu) {
    DriveRig rig;
    engine::UserSettings s = engine::UserSettingsStore::current().settings();
    s.keys.setKeys(engine::InputAction::Pause, {"p", ""});
    engine::UserSettingsStore::current().change(s);
    auto click = [&](const char* name) {
        ASSERT_TRUE(engine::EventSystem::current().click(name)) << name;
        rig.frames(1);
    };
    auto shown = [](const char* name) {
        GameObject* g = GameObject::find(name);
        return g && g->activeInHierarchy();
    };
    click("PauseButton");
    click("PauseMenu/OptionsButton");
    click("AudioControlsButton");
    ASSERT_TRUE(shown("AudioControlsPage"));
    InputSystem::current().tapKey("p");
    rig.frames(2);
    EXPECT_FALSE(shown("AudioControlsPage"));
    EXPECT_FALSE(shown("OptionsMenuUI"));
    EXPECT_TRUE(shown("PauseMenu"));
    click("PauseMenu/OptionsButton");
    EXPECT_TRUE(shown("OptionsBox"));
    EXPECT_FALSE(shown("AudioControlsPage"));
}

}  // namespace scenarios_player_devices_scenario_test
