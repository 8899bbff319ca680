// The sound, window and keys page of the real options panel, headless: reached from the main
// menu by clicks and keys, its changes applied at once, rebinding by "press a key", and the
// settings file written only when the store has one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameBoot.h"
#include "app/Options.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/UserSettingsFile.h"
#include "engine/core/UserSettingsStore.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioControlsMenu.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace scenarios_settings_page_scenario_test {

using engine::InputAction;
using engine::KeyBindings;

// The engine is stepped by hand in frames of this length, so the waits below count frames and do
// not depend on the wall clock.
constexpr double kFrame = 1.0 / 60.0;

// The main menu with its options panel open on the page.
struct PageRig {
    // Declared before the engine, so it is made first and destroyed last: the temporary folder
    // outlives the engine.
    testsupport::TempDataDir dir;
    engine::Engine engine;

    // Order matters here: the engine is prepared, the store is opened on its path, and only then
    // is the title scene loaded, so the menu is built with the settings already in place. Each
    // click needs the screen the one before it opened.
    explicit PageRig(const std::string& settingsFile = {}) {
        app::GameBoot::prepare(engine, app::CommonOptions{});
        engine::UserSettingsStore::current().open(settingsFile);
        engine.scenes().loadNow(app::GameBoot::titleScene());
        seconds(0.2);
        click("TitleButton");
        // 90 frames between the title's click and the next one, on top of the three that click()
        // runs itself.
        seconds(1.5);
        click("OptionButton");
        click("AudioControlsButton");
    }
    // Adding 0.5 rounds to the nearest whole frame: 0.05 s is 3 + 0.5, cut to 3 frames. Without it
    // a product that lands just under 12 for 0.2 s would lose a frame. Anything shorter than half
    // a frame runs none.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) engine.frame(kFrame);
    }
    // A failed ASSERT returns from this method only. The caller, the constructor included, carries
    // on, so the first name reported is the one to look at. The three frames afterwards let the
    // click take effect before the test reads anything.
    void click(const char* name) {
        ASSERT_TRUE(engine::EventSystem::current().click(name)) << name;
        seconds(0.05);
    }
    // Unlike click(), this does not check that anything answered the key; the test has to look at
    // the result.
    void key(const char* name) {
        engine::InputSystem::current().tapKey(name);
        seconds(0.05);
    }
    // An object that is not found counts as not shown, just like an inactive one.
    static bool shown(const char* name) {
        engine::GameObject* g = engine::GameObject::find(name);
        return g && g->activeInHierarchy();
    }
    static std::string caption(const char* name) {
        engine::GameObject* g = engine::GameObject::find(name);
        for (engine::Text* t : g ? g->getComponentsInChildren<engine::Text>() : std::vector<engine::Text*>{})
            return t->text();
        return "<none>";
    }
    // Static, so the case tables can read the live settings from lambdas written before any rig
    // exists.
    static const engine::UserSettings& settings() { return engine::UserSettingsStore::current().settings(); }
};

TEST(SettingsPage, OpensFromTheOptionsAndBackByButtonOrEscape) {
    PageRig rig;
    EXPECT_TRUE(rig.shown("AudioControlsPage"));
    EXPECT_FALSE(rig.shown("OptionsBox"));
    rig.click("AudioControlsBackButton");
    EXPECT_TRUE(rig.shown("OptionsBox"));
    EXPECT_FALSE(rig.shown("AudioControlsPage"));
    rig.click("AudioControlsButton");
    rig.key("escape");  // the page's BACK, not the panel's
    EXPECT_TRUE(rig.shown("OptionsBox"));
    // This time the whole panel is left and opened again, to show that it does not remember the
    // page it was last on.
    rig.click("AudioControlsButton");
    rig.click("AudioControlsBackButton");
    rig.click("BackButton");  // out of the options
    rig.click("OptionButton");
    EXPECT_TRUE(rig.shown("OptionsBox")) << "the panel opens on its own box again";
    EXPECT_FALSE(rig.shown("AudioControlsPage"));
}

// Each control, pressed once on a fresh page: what it changes, at once, and what it shows.
TEST(SettingsPage, EachControlAppliesAtOnceAndShowsItsValue) {
    struct Case {
        const char* button;
        const char* label;  // what shows the value
        std::string shows;
        // Reads the engine or the settings, not the caption, so a label that changes without its
        // effect still fails.
        std::function<bool()> applied;
    };
    // Looks the audio system up on each call. The table is built before the first rig, and every
    // case has an engine of its own, so a reference taken here would not do.
    auto audio = []() -> engine::AudioSystem& { return engine::AudioSystem::current(); };
    // Every row starts from the defaults, so none builds on the one above: both window size rows
    // step away from the same default. One step down takes a volume from 1.0 to about 0.9, which
    // float arithmetic need not hit exactly, hence the tolerance. The step up starts at 1.0 and
    // must stay exactly there.
    const Case cases[] = {
        {"MasterDownButton", "MasterValue", "90%", [&] { return std::abs(audio().masterVolume() - 0.9f) < 1e-5f; }},
        {"EffectsDownButton", "EffectsValue", "90%",
         [&] { return std::abs(audio().busVolume(engine::AudioBus::Effects) - 0.9f) < 1e-5f; }},
        {"EngineDownButton", "EngineValue", "90%",
         [&] { return std::abs(audio().busVolume(engine::AudioBus::Engine) - 0.9f) < 1e-5f; }},
        {"MasterUpButton", "MasterValue", "100%", [&] { return audio().masterVolume() == 1.0f; }},  // clamped
        {"MuteButton", "MuteButton", "MUTE: ON", [&] { return audio().muted(); }},
        {"FullscreenButton", "FullscreenButton", "FULLSCREEN: ON", [] { return PageRig::settings().fullscreen; }},
        {"WindowSizeUpButton", "WindowSizeValue", "1600x900", [] { return PageRig::settings().windowWidth == 1600; }},
        {"WindowSizeDownButton", "WindowSizeValue", "960x540", [] { return PageRig::settings().windowHeight == 540; }},
        {"VsyncButton", "VsyncButton", "VSYNC: OFF", [] { return !PageRig::settings().vsync; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new rig for each case; sharing one would carry a muted or lowered volume into the next
        // row.
        PageRig rig;
        rig.click(c.button);
        EXPECT_EQ(rig.caption(c.label), c.shows);
        EXPECT_TRUE(c.applied());
    }
}

TEST(SettingsPage, TenStepsDownSilenceAVolumeExactly) {
    PageRig rig;
    // Ten steps of 0.1 reach zero, and the two extra clicks show that the volume stops there. The
    // comparison is exact, so a tiny rounding remainder or a negative value fails.
    for (int i = 0; i < 12; ++i) rig.click("EngineDownButton");
    EXPECT_EQ(engine::AudioSystem::current().busVolume(engine::AudioBus::Engine), 0.0f);
    EXPECT_EQ(rig.caption("EngineValue"), "0%");
}

// A key slot asks for a key; the next press binds it (swapping with another action's key),
// and Escape or Cancel leave it.
TEST(SettingsPage, RebindingByPressingAKey) {
    struct Case {
        const char* name;
        const char* slot;
        // Takes the rig as an argument because the table is written before the case's rig is made.
        std::function<void(PageRig&)> answer;
        // Both slots of each action after the answer, so a change that spills into the wrong slot
        // or action is caught too.
        KeyBindings::Keys gas, brake;
    };
    // The cancel rows show the defaults: gas on up and w, brake on down and s. In the swap row gas
    // slot 2 holds w and s is pressed, which is brake slot 2; gas becomes up and s, and brake gets
    // the displaced w, giving down and w. No key ends up on two actions.
    const Case cases[] = {
        {"a free key", "GasKey1Button", [](PageRig& r) { r.key("i"); }, {"i", "w"}, {"down", "s"}},
        {"the brake's key swaps", "GasKey2Button", [](PageRig& r) { r.key("s"); }, {"up", "s"}, {"down", "w"}},
        {"a pad button", "BrakeKey1Button", [](PageRig& r) { r.key("pad x"); }, {"up", "w"}, {"pad x", "s"}},
        {"Return is a key like the others", "GasKey1Button", [](PageRig& r) { r.key("return"); }, {"return", "w"},
         {"down", "s"}},
        {"Escape cancels", "GasKey1Button", [](PageRig& r) { r.key("escape"); }, {"up", "w"}, {"down", "s"}},
        {"the pad's B cancels", "GasKey1Button", [](PageRig& r) { r.key("pad b"); }, {"up", "w"}, {"down", "s"}},
        {"the cancel button", "GasKey1Button", [](PageRig& r) { r.click("KeyCaptureCancelButton"); }, {"up", "w"},
         {"down", "s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig rig;
        rig.click(c.slot);
        EXPECT_TRUE(rig.shown("KeyCapture"));
        c.answer(rig);
        EXPECT_FALSE(rig.shown("KeyCapture"));
        // With no capture open, Escape closes the page itself, so this checks that a single press
        // is not used twice.
        EXPECT_TRUE(rig.shown("AudioControlsPage")) << "the answer does not leave the page";
        const KeyBindings& keys = rig.settings().keys;
        EXPECT_EQ(keys.keys(InputAction::Gas), c.gas);
        EXPECT_EQ(keys.keys(InputAction::Brake), c.brake);
        // Checked in every row, so the first slot's caption must also be right where the capture
        // was cancelled or another slot changed.
        EXPECT_EQ(rig.caption("GasKey1Button"), game::AudioControlsMenu::keyCaption(c.gas[0]));
    }
}

TEST(SettingsPage, ChangesReachTheFileOnlyWhenThereIsOne) {
    struct Case {
        const char* name;
        bool file;
    };
    const Case cases[] = {{"sim and shot: no file", false}, {"play: the player's file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataDir config;
        const std::string path = config.file("overtake/settings.json");
        // Without a file the store gets no path, yet the check below still looks at the place
        // where the other case writes.
        PageRig rig(c.file ? path : std::string());
        rig.click("MuteButton");
        rig.click("PauseKey2Button");
        rig.key("p");
        ASSERT_EQ(std::filesystem::exists(path), c.file);
        if (!c.file) continue;
        // Read while the rig is still alive, so the changes themselves must have written the file,
        // not the engine's shutdown.
        const engine::UserSettings saved = engine::UserSettingsFile::read(path);
        EXPECT_TRUE(saved.muted);
        EXPECT_EQ(saved.keys.keys(InputAction::Pause), (KeyBindings::Keys{"escape", "p"}));
    }
}

// Keys rebound on the page drive the car in the next run, through the same axes.
TEST(SettingsPage, ReboundKeysDriveTheAxesInARun) {
    PageRig rig;
    rig.click("GasKey1Button");
    rig.key("i");
    rig.click("SteerLeftKey2Button");
    rig.key("j");
    // Loaded into the same engine, so the bindings have to survive the change from menu to driving
    // scene.
    rig.engine.scenes().loadNow("ForestScene");
    rig.seconds(0.1);
    struct Case {
        const char* key;
        float vertical, horizontal;
    };
    // Slot 1 of gas went from up to i, and slot 2 of steering left from a to j. The new keys move
    // the axes, the replaced ones give 0, and w still works because its slot was not touched.
    const Case cases[] = {{"i", 1, 0}, {"up", 0, 0}, {"w", 1, 0}, {"j", 0, -1}, {"a", 0, 0}};
    auto& input = engine::InputSystem::current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Held down rather than tapped, since the axes are read while the key is down. The release
        // and the frames after it bring the axes back to rest for the next row.
        input.pressKey(c.key);
        rig.seconds(0.05);
        EXPECT_EQ(input.axisRaw("Vertical"), c.vertical);
        EXPECT_EQ(input.axisRaw("Horizontal"), c.horizontal);
        input.releaseKey(c.key);
        rig.seconds(0.05);
    }
}

// sim is a repeatable run: a player's settings file, here one that moves the gas off the arrow
// the script holds, changes nothing in it, and the file is left as it was.
TEST(SettingsPage, SimIgnoresThePlayersSettingsFile) {
    testsupport::TempDataDir config;
    const std::string script = config.file("hold.txt");
    // The unnamed stream is closed at the end of the statement, so the script is complete on disk
    // before the command reads it.
    std::ofstream(script) << "0 key-down up\n";
    auto run = [&] {
        // Each run gets an empty data folder, so nothing saved by the first can reach the second.
        testsupport::TempDataDir data;
        const testsupport::CommandResult r = testsupport::runOvertake(
            "sim --scene ForestScene --seconds 8 --seed 3 --script " + script + " --report - --data-dir " +
            data.path().string());
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(r.status, 0) << r.err;
        nlohmann::json report = nlohmann::json::parse(r.out);
        // Wall time differs from run to run and would spoil the comparison of whole reports.
        report.erase("wallSeconds");
        return report;
    };
    const nlohmann::json plain = run();
    // Guards the comparison below: if the car stood still in both runs, equal reports would prove
    // nothing.
    ASSERT_GT(plain["player"]["speed"].get<double>(), 1.0) << "the held arrow drives";
    const std::string path = config.file("overtake/settings.json");
    std::filesystem::create_directories(config.file("overtake"));
    std::ofstream(path) << R"({"keys": {"gas": ["i"], "brake": ["k"]}})";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. The pointer itself is
    // afterwards only tested for null, to tell a variable that was unset from one to be restored.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const nlohmann::json withFile = run();
    if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(withFile, plain);
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              R"({"keys": {"gas": ["i"], "brake": ["k"]}})");
}

// Without a mouse: Tab shows the focus on the page's first control, Return presses it, and a
// key slot pressed by Return captures the next key rather than pressing again.
TEST(SettingsPage, WorksByKeys) {
    PageRig rig;
    auto focused = [] {
        engine::Button* b = engine::UiSystem::current().navigation().focused();
        return b ? b->gameObject().name() : std::string("none");
    };
    rig.key("tab");
    EXPECT_EQ(focused(), "MasterDownButton");
    rig.key("return");
    EXPECT_EQ(rig.caption("MasterValue"), "90%");
    // Two steps right lead from MasterDownButton to GasKey1Button, so this line depends on how the
    // page is laid out.
    for (const char* k : {"right", "right"}) rig.key(k);
    EXPECT_EQ(focused(), "GasKey1Button");
    rig.key("return");
    EXPECT_TRUE(rig.shown("KeyCapture"));
    // The same key that opened the capture now answers it, and becomes the binding.
    rig.key("return");
    EXPECT_FALSE(rig.shown("KeyCapture"));
    EXPECT_EQ(rig.settings().keys.keys(InputAction::Gas), (KeyBindings::Keys{"return", "w"}));
    EXPECT_EQ(rig.caption("MasterValue"), "90%") << "the captured Return pressed nothing";
    rig.click("ResetKeysButton");
    // A default-constructed KeyBindings holds the standard keys, so the reset is compared over
    // every action, not just gas.
    EXPECT_EQ(rig.settings().keys, KeyBindings{});
    EXPECT_EQ(rig.caption("GasKey1Button"), "UP");
}

}  // namespace scenarios_settings_page_scenario_test
