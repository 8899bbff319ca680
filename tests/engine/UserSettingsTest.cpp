// The settings file: what is read back, what a damaged file falls back to and says, and how it
// is replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/UserSettingsFile.h"
#include "engine/core/UserSettingsStore.h"
#include "engine/input/InputSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDataDir.h"

namespace engine_user_settings_test {

using engine::InputAction;
using engine::KeyBindings;
using engine::UserSettings;
using engine::UserSettingsFile;
using testsupport::TempDataDir;

// Binary mode keeps the bytes as given, and the unnamed stream closes at the end of the statement,
// so the text is in the file before the next call reads it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gas gets one key and an empty second slot, so an unused slot has to survive the round trip too.
// The store test repeats the volumes 0.3, 0 and 0.7 as literals, so they must be changed in both
// places.
UserSettings changed() {
    UserSettings s;
    s.masterVolume = 0.3f;
    s.effectsVolume = 0.0f;
    s.engineVolume = 0.7f;
    s.muted = true;
    s.fullscreen = true;
    s.windowWidth = 1920;
    s.windowHeight = 1080;
    s.vsync = false;
    s.keys.setKeys(InputAction::Gas, {"i", ""});
    s.keys.setKeys(InputAction::Pause, {"p", "pad start"});
    return s;
}

// A warning that names the file (and the entry, when given).
bool warned(const engine::Debug::Capture& log, const std::string& path, const std::string& entry = {}) {
    // The entry is looked for with its quotes, so a line about 'keys.brake' does not count as one
    // about 'keys'. Path and entry must be in the same line.
    for (const std::string& line : log.texts())
        if (line.find(path) != std::string::npos && (entry.empty() || line.find("'" + entry + "'") != std::string::npos))
            return true;
    return false;
}

TEST(UserSettingsFile, WhatIsWrittenIsReadBack) {
    TempDataDir dir;
    const std::string path = dir.file("overtake/settings.json");  // the folder is made too
    struct Case {
        const char* name;
        UserSettings settings;
    };
    const Case cases[] = {{"defaults", UserSettings{}}, {"every value changed", changed()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Debug::Capture log;
        ASSERT_TRUE(UserSettingsFile::write(path, c.settings));
        EXPECT_EQ(UserSettingsFile::read(path), c.settings);
        EXPECT_TRUE(log.texts().empty());
        // The temporary file stands beside the target while writing; after a success it must be
        // gone.
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}

// A volume is written as the player would type it, and reads back as the very same float.
TEST(UserSettingsFile, VolumesAreWrittenInTheirShortestDigits) {
    TempDataDir dir;
    const std::string path = dir.file("settings.json");
    struct Case {
        float volume;
        const char* text;
    };
    // 0.3333333 would read back as the neighbouring float, so one third needs eight digits. Whole
    // volumes keep their .0.
    const Case cases[] = {{0.3f, "0.3"}, {0.9f, "0.9"}, {1.0f, "1.0"}, {0.0f, "0.0"}, {1.0f / 3.0f, "0.33333334"},
                          {1e-7f, "1e-07"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UserSettings s;
        s.masterVolume = c.volume;
        ASSERT_TRUE(UserSettingsFile::write(path, s));
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string("\"masterVolume\": ") + c.text), std::string::npos) << text;
        const float back = UserSettingsFile::read(path).masterVolume;
        // Compares the bits, so the value may not be off even in the last place.
        EXPECT_EQ(std::memcmp(&back, &c.volume, sizeof back), 0) << back;
    }
}

TEST(UserSettingsFile, AMissingFileGivesTheDefaultsQuietly) {
    TempDataDir dir;
    engine::Debug::Capture log;
    // Having no file yet is a normal start, unlike having a damaged one, so no warning may appear.
    EXPECT_EQ(UserSettingsFile::read(dir.file("settings.json")), UserSettings{});
    EXPECT_TRUE(log.texts().empty());
}

// Each bad value falls back to its own default, says so, and leaves the others as written.
TEST(UserSettingsFile, ABadValueTakesItsDefaultWithAWarning) {
    struct Case {
        const char* name;
        const char* entry;
        const char* value;
    };
    // The last case is well formed by itself: w is a proper key name, but Gas holds it by default,
    // so the brake's entry is the one refused.
    const Case cases[] = {
        {"volume as text", "masterVolume", "\"loud\""},
        {"volume above 1", "effectsVolume", "1.5"},
        {"volume below 0", "engineVolume", "-0.1"},
        {"volume as a flag", "masterVolume", "true"},
        {"mute as a number", "muted", "1"},
        {"fullscreen as text", "fullscreen", "\"yes\""},
        {"vsync null", "vsync", "null"},
        {"width too small", "windowWidth", "100"},
        {"height too large", "windowHeight", "100000"},
        {"width not whole", "windowWidth", "1280.5"},
        {"keys not an object", "keys", "[\"up\"]"},
        {"unknown key name", "keys.gas", "[\"warp\"]"},
        {"too many keys", "keys.brake", "[\"down\", \"s\", \"x\"]"},
        {"no keys", "keys.left", "[]"},
        {"key not a string", "keys.right", "[7]"},
        {"same key twice", "keys.pause", "[\"p\", \"p\"]"},
        {"key of another action", "keys.brake", "[\"w\"]"},
    };
    TempDataDir dir;
    const std::string path = dir.file("settings.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string entry = c.entry, body;
        // An entry such as keys.gas is nested: the part after the five characters of the prefix
        // goes into an inner object, giving {"masterVolume": 0.5, "keys": {"gas": ["warp"]}}.
        if (entry.rfind("keys.", 0) == 0) body = "\"keys\": {\"" + entry.substr(5) + "\": " + c.value + "}";
        else body = "\"" + entry + "\": " + c.value;
        writeText(path, "{\"masterVolume\": 0.5, " + body + "}");
        engine::Debug::Capture log;
        const UserSettings s = UserSettingsFile::read(path);
        EXPECT_TRUE(warned(log, path, entry));
        UserSettings expected;
        // When masterVolume is the entry under test, the text names it twice, and the bad second
        // value must win over 0.5, leaving the default.
        if (entry != "masterVolume") expected.masterVolume = 0.5f;
        EXPECT_EQ(s, expected);
    }
}

TEST(UserSettingsFile, UnknownEntriesAreNamedAndIgnored) {
    TempDataDir dir;
    const std::string path = dir.file("settings.json");
    // One unknown name stands at the top and one inside keys, each next to a good entry, so
    // ignoring the one must not drop its neighbour.
    writeText(path, R"({"volume": 3, "vsync": false, "keys": {"jump": ["space"], "gas": ["i"]}})");
    engine::Debug::Capture log;
    const UserSettings s = UserSettingsFile::read(path);
    EXPECT_TRUE(warned(log, path, "volume"));
    EXPECT_TRUE(warned(log, path, "keys.jump"));
    EXPECT_FALSE(s.vsync);
    // One key listed means one key bound: the default second key is cleared, not kept. Brake is
    // not mentioned and keeps its defaults.
    EXPECT_EQ(s.keys.keys(InputAction::Gas), (KeyBindings::Keys{"i", ""}));
    EXPECT_EQ(s.keys.keys(InputAction::Brake), KeyBindings().keys(InputAction::Brake));
}

// A file that is not a settings object at all: every default, one warning naming the file.
// Key names read as a script reads them, in any case: "W" is the w key, and is written back as
// the page writes it.
TEST(UserSettingsFile, KeyNamesTakeAnyCase) {
    struct Case {
        const char* name;
        const char* keys;  // the "keys" object
        InputAction action;
        KeyBindings::Keys expected;
    };
    const Case cases[] = {
        {"a capital letter", R"({"gas": ["W"]})", InputAction::Gas, {"w", ""}},
        {"a named key in capitals", R"({"pause": ["ESCAPE", "P"]})", InputAction::Pause, {"escape", "p"}},
        {"a pad button as printed", R"({"brake": ["Pad X", "Page Down"]})", InputAction::Brake, {"pad x", "page down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        const std::string path = dir.file("settings.json");
        writeText(path, std::string("{\"keys\": ") + c.keys + "}");
        engine::Debug::Capture log;
        const UserSettings s = UserSettingsFile::read(path);
        EXPECT_EQ(s.keys.keys(c.action), c.expected);
        // Any line logged fails the test and is printed, so a capital letter may not cost the
        // player a warning.
        for (const auto& line : log.lines()) ADD_FAILURE() << "warned: " << line.text;
    }
}

TEST(UserSettingsFile, AFileOfTheWrongShapeGivesTheDefaults) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The last four are valid JSON but not an object, so getting past the parser is not enough.
    const Case cases[] = {
        {"empty", ""},
        {"not JSON", "masterVolume = 0.5"},
        {"cut short", "{\"masterVolume\": 0.5, \"keys\": {"},
        {"an array", "[0.5, 0.5, 0.5]"},
        {"a number", "0.5"},
        {"a string", "\"settings\""},
        {"null", "null"},
    };
    TempDataDir dir;
    const std::string path = dir.file("settings.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(path, c.text);
        engine::Debug::Capture log;
        EXPECT_EQ(UserSettingsFile::read(path), UserSettings{});
        // One line for the whole file, not one for each setting that fell back; the assert also
        // guards front() below.
        ASSERT_EQ(log.texts().size(), 1u);
        EXPECT_NE(log.texts().front().find(path), std::string::npos);
    }
}

// Gas takes the brake's "s", and the brake's own entry is bad: its default brings "s" back, so
// the keys as a whole fall back.
TEST(UserSettingsFile, KeysThatEndUpBoundTwiceFallBackToTheDefaults) {
    TempDataDir dir;
    const std::string path = dir.file("settings.json");
    writeText(path, R"({"keys": {"gas": ["s"], "brake": ["warp"]}})");
    engine::Debug::Capture log;
    EXPECT_EQ(UserSettingsFile::read(path).keys, KeyBindings{});
    // Both are reported: the bad brake entry, and the clash that its default brings.
    EXPECT_TRUE(warned(log, path, "keys.brake"));
    EXPECT_TRUE(warned(log, path, "keys"));
}

TEST(UserSettingsFile, AFolderWhereTheFileShouldBe) {
    TempDataDir dir;
    const std::string path = dir.file("settings.json");
    // A directory at the path exists but cannot be read as a file, so it is warned about instead
    // of passing for a missing one.
    std::filesystem::create_directories(path);
    engine::Debug::Capture log;
    EXPECT_EQ(UserSettingsFile::read(path), UserSettings{});
    EXPECT_TRUE(warned(log, path));
    EXPECT_FALSE(UserSettingsFile::write(path, changed()));  // said, not thrown
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// A file that reads as JSON but for one number too big for a double is refused whole by the
// parser; the warning says why, not just "not JSON".
TEST(UserSettingsFile, AFileThatIsNotJsonSaysWhy) {
    TempDataDir dir;
    const std::string path = dir.file("settings.json");
    // The largest double is about 1.8e308, so 1e400 does not fit. The good muted entry before it
    // is lost as well, and the expected result is plain defaults.
    writeText(path, "{\"muted\": true,\n \"masterVolume\": 1e400}");
    engine::Debug::Capture log;
    EXPECT_EQ(UserSettingsFile::read(path), UserSettings{});
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_NE(log.texts().front().find("1e400"), std::string::npos) << log.texts().front();
}

// A named pipe with no writer would hold the game's start for ever if it were opened to wait.
TEST(UserSettingsFile, ANamedPipeWhereTheFileShouldBeIsNotWaitedOn) {
    TempDataDir dir;
    const std::string path = dir.file("settings.json");
    // Opening a pipe for reading normally blocks until something opens it for writing, so a reader
    // that waits would hang this test rather than fail it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    engine::Debug::Capture log;
    EXPECT_EQ(UserSettingsFile::read(path), UserSettings{});
    EXPECT_TRUE(warned(log, path));
}

// Whatever step of the replacement fails, the old file stays whole and no temporary is left.
TEST(UserSettingsFile, AFailedWriteLeavesTheOldFileIntact) {
    using Fault = testsupport::FaultyFileSystem::Fault;
    struct Case {
        const char* name;
        Fault fault;
        // The room left for the disk-full case; the other faults leave it at 0. Twenty bytes are
        // fewer than the settings need, so that write breaks off midway.
        size_t bytes;
    };
    const Case cases[] = {
        {"create refused", Fault::RefuseCreate, 0},
        {"disk full", Fault::DiskFullAfterBytes, 20},
        {"sync fails", Fault::SyncFails, 0},
        {"close fails", Fault::CloseFails, 0},
        {"rename fails", Fault::RenameFails, 0},
    };
    TempDataDir dir;
    const std::string path = dir.file("settings.json");
    // A good write first, without faults, gives the old file that has to survive. It holds the
    // defaults, and each case tries to replace it with changed().
    ASSERT_TRUE(UserSettingsFile::write(path, UserSettings{}));
    const std::string before = readText(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Debug::Capture log;
        {
            // The fault is confined to this block, so the checks after it run on the ordinary file
            // system.
            testsupport::FaultyFileSystem faulty(c.fault, c.bytes);
            EXPECT_FALSE(UserSettingsFile::write(path, changed()));
        }
        EXPECT_EQ(readText(path), before);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        EXPECT_TRUE(warned(log, path));
        EXPECT_EQ(UserSettingsFile::read(path), UserSettings{});
    }
}

TEST(UserSettingsFile, DefaultPathFollowsXdgConfigHome) {
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // With neither variable there is no place for the file and the path is empty, the same value
    // that leaves the store without a file to write.
    const Case cases[] = {
        {"XDG_CONFIG_HOME", "/cfg", "/home/p", "/cfg/overtake/settings.json"},
        {"a relative XDG_CONFIG_HOME is ignored", "cfg", "/home/p", "/home/p/.config/overtake/settings.json"},
        {"only HOME", nullptr, "/home/p", "/home/p/.config/overtake/settings.json"},
        {"neither", nullptr, nullptr, ""},
    };
    // Copies the value into a string, because the pointer from getenv may go stale once setenv or
    // unsetenv runs. An unset variable is kept apart from an empty one.
    auto saved = [](const char* v) { const char* s = std::getenv(v); return s ? std::optional<std::string>(s) : std::nullopt; };
    const auto xdg = saved("XDG_CONFIG_HOME"), home = saved("HOME");
    // Null removes the variable, so the restore at the end can put back the unset state as well.
    auto set = [](const char* var, const char* value) {
        if (value) ::setenv(var, value, 1);
        else ::unsetenv(var);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", c.home);
        // An EXPECT and not an ASSERT: a return from here would skip the lines that restore the
        // environment.
        EXPECT_EQ(UserSettingsFile::defaultPath(), c.expected);
    }
    set("XDG_CONFIG_HOME", xdg ? xdg->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

// The store puts the settings to work and writes only when it has a file.
TEST(UserSettingsStore, ChangesApplyAtOnceAndReachTheFileOnlyWhenOpened) {
    TempDataDir dir;
    const std::string path = dir.file("settings.json");
    struct Case {
        const char* name;
        std::string file;
        bool written;
    };
    const Case cases[] = {{"no file (sim, shot)", "", false}, {"the player's file", path, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        engine::Engine e;
        auto& store = engine::UserSettingsStore::current();
        int displayed = 0;
        // Set before open(), which already calls it once; the count then reaches 2 with the first
        // change.
        store.applyDisplay = [&](const UserSettings&, engine::UserSettingsStore::DisplayChange) { ++displayed; };
        store.open(c.file);
        store.change(changed());
        const auto& audio = engine::AudioSystem::current();
        EXPECT_FLOAT_EQ(audio.masterVolume(), 0.3f);
        EXPECT_FLOAT_EQ(audio.busVolume(engine::AudioBus::Effects), 0.0f);
        EXPECT_FLOAT_EQ(audio.busVolume(engine::AudioBus::Engine), 0.7f);
        EXPECT_TRUE(audio.muted());
        EXPECT_EQ(engine::InputSystem::current().keyBindings(), changed().keys);
        EXPECT_EQ(displayed, 2);  // opened, changed
        // Only a volume differs from the last change, so the sound has to follow and the file be
        // rewritten without a call to applyDisplay.
        UserSettings quieter = changed();
        quieter.masterVolume = 0.2f;
        store.change(quieter);
        EXPECT_EQ(displayed, 2) << "a volume step leaves the window alone";
        EXPECT_FLOAT_EQ(audio.masterVolume(), 0.2f);
        EXPECT_EQ(std::filesystem::exists(path), c.written);
        // The file must hold the second change, not just the first; no separate save call is made.
        if (c.written) { EXPECT_EQ(UserSettingsFile::read(path), quieter); }
    }
}

// The window hears only which of its settings changed: a vsync switch must not put back the
// stored size over a window the player dragged, nor leave a fullscreen F11 made.
TEST(UserSettingsStore, TheWindowIsToldOnlyWhatChanged) {
    struct Case {
        const char* name;
        void (*edit)(UserSettings&);
        bool size, fullscreen, vsync;
    };
    // Width and height share the size flag. The double case checks that two changes arrive in one
    // call, not two.
    const Case cases[] = {
        {"vsync", [](UserSettings& s) { s.vsync = !s.vsync; }, false, false, true},
        {"width", [](UserSettings& s) { s.windowWidth = 1600; }, true, false, false},
        {"height", [](UserSettings& s) { s.windowHeight = 900; }, true, false, false},
        {"fullscreen", [](UserSettings& s) { s.fullscreen = !s.fullscreen; }, false, true, false},
        {"fullscreen and vsync", [](UserSettings& s) { s.fullscreen = !s.fullscreen; s.vsync = !s.vsync; }, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        auto& store = engine::UserSettingsStore::current();
        std::vector<engine::UserSettingsStore::DisplayChange> told;
        store.applyDisplay = [&](const UserSettings&, engine::UserSettingsStore::DisplayChange d) { told.push_back(d); };
        store.open("");
        // Starts from the store's own settings, so the edit is the one difference it can find.
        UserSettings s = store.settings();
        c.edit(s);
        store.change(s);
        // One call for open() and one for change(). The assert stops before told[1] is read from a
        // shorter list.
        ASSERT_EQ(told.size(), 2u);
        EXPECT_TRUE(told[0].size && told[0].fullscreen && told[0].vsync) << "opening applies everything";
        EXPECT_EQ(told[1].size, c.size);
        EXPECT_EQ(told[1].fullscreen, c.fullscreen);
        EXPECT_EQ(told[1].vsync, c.vsync);
    }
}

TEST(KeyBindings, BindingAKeyBoundElsewhereSwapsThem) {
    struct Case {
        const char* name;
        InputAction action;
        size_t slot;
        const char* key;
        KeyBindings::Keys gas, brake, pause;
    };
    // The defaults are Gas up and w, Brake down and s, Pause escape and an empty slot. Binding s
    // to Gas's first slot sends the up it displaces to the brake's slot where s was. Binding w to
    // Pause's empty slot moves the emptiness to Gas. A free key has no old place, so up is simply
    // dropped.
    const Case cases[] = {
        {"a free key", InputAction::Gas, 0, "i", {"i", "w"}, {"down", "s"}, {"escape", ""}},
        {"the brake's key", InputAction::Gas, 0, "s", {"s", "w"}, {"down", "up"}, {"escape", ""}},
        {"into an empty slot", InputAction::Pause, 1, "w", {"up", ""}, {"down", "s"}, {"escape", "w"}},
        {"the same slot's key", InputAction::Gas, 1, "w", {"up", "w"}, {"down", "s"}, {"escape", ""}},
        {"the other slot's key", InputAction::Gas, 1, "up", {"w", "up"}, {"down", "s"}, {"escape", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBindings k;
        k.bind(c.action, c.slot, c.key);
        EXPECT_EQ(k.keys(InputAction::Gas), c.gas);
        EXPECT_EQ(k.keys(InputAction::Brake), c.brake);
        EXPECT_EQ(k.keys(InputAction::Pause), c.pause);
        // The swap keeps each key in one slot, the same rule that makes the settings file fall
        // back to the default keys when it is broken.
        EXPECT_FALSE(k.hasDuplicates());
    }
}

}  // namespace engine_user_settings_test
