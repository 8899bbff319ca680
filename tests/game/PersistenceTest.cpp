// Save data and the save file: SaveManager's lifecycle, Load and Save, the file's layout, the
// file against the real BinaryFormatter, damaged files, failed and interrupted writes, and
// the `overtake save` command.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/ArrayValue.h"
#include "engine/serialization/ClassValue.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/GameExecutionOrder.h"
#include "game/persistence/PlayerData_Storage.h"
#include "game/persistence/SaveManager.h"
#include "support/Process.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDataDir.h"

namespace game_persistence_test {

using game::PlayerData_Storage;
using game::SaveManager;
using testsupport::FaultyFileSystem;
using testsupport::TempDataDir;
using Flags = std::optional<std::vector<bool>>;
namespace nrbf = engine::nrbf;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in. Inside a
// helper it would leave only the helper, and the test would run on without Mono.
#define REQUIRE_MONO()                                                                            \
    if (!testsupport::haveSaveInterop()) GTEST_SKIP() << "Mono (mcs, mono) not found: no BinaryFormatter to compare with"

// Every field of the manager, to compare and print in one go.
struct Fields {
    // The order of the members matters: fieldsOf and storedIn fill this struct by position, and
    // two swapped integers would still compile. A new field has to be added there, in apply and in
    // the printing too.
    int currentCarIndex = 0, currentMapIndex = 0, currentGameModeIndex = 0, currentConditionIndex = 0,
        currentDayTimeIndex = 0, currentWeatherIndex = 0, postEffects = 0, bloom = 0, vignette = 0,
        colorAdjustment = 0, money = 0, highScore = 0;
    // Optional, because a null array in the file is different from an empty one. The defaults
    // cover 11 cars and 3 maps.
    Flags carsUnlocked = SaveManager::defaultUnlocks(11);
    Flags mapUnlocked = SaveManager::defaultUnlocks(3);
    bool operator==(const Fields&) const = default;
};

// Null gives "null", an empty list gives an empty text, and {true, false} gives "1,0". The interop
// tool takes its arguments in this form as well, so it is more than a printing aid.
std::string flagsText(const Flags& f) {
    if (!f) return "null";
    std::string s;
    for (bool b : *f) {
        if (!s.empty()) s += ',';
        s += b ? '1' : '0';
    }
    return s;
}

// GoogleTest uses this to show both sides of a failed comparison of Fields.
std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "{car " << f.currentCarIndex << ", map " << f.currentMapIndex << ", mode " << f.currentGameModeIndex
              << ", condition " << f.currentConditionIndex << ", daytime " << f.currentDayTimeIndex << ", weather "
              << f.currentWeatherIndex << ", postEffects " << f.postEffects << ", bloom " << f.bloom << ", vignette "
              << f.vignette << ", colorAdjustment " << f.colorAdjustment << ", money " << f.money << ", highScore "
              << f.highScore << ", cars " << flagsText(f.carsUnlocked) << ", maps " << flagsText(f.mapUnlocked) << "}";
}

// Copies the values out, so the result can be kept after the engine and its manager are gone.
Fields fieldsOf(const SaveManager& s) {
    return {s.currentCarIndex, s.currentMapIndex, s.currentGameModeIndex, s.currentConditionIndex, s.currentDayTimeIndex,
            s.currentWeatherIndex, s.postEffects, s.bloom, s.vignette, s.colorAdjustment, s.money, s.highScore,
            s.carsUnlocked, s.mapUnlocked};
}

// The reverse of fieldsOf. It changes memory only; nothing reaches the file until Save is called.
void apply(SaveManager& s, const Fields& f) {
    s.currentCarIndex = f.currentCarIndex;
    s.currentMapIndex = f.currentMapIndex;
    s.currentGameModeIndex = f.currentGameModeIndex;
    s.currentConditionIndex = f.currentConditionIndex;
    s.currentDayTimeIndex = f.currentDayTimeIndex;
    s.currentWeatherIndex = f.currentWeatherIndex;
    s.postEffects = f.postEffects;
    s.bloom = f.bloom;
    s.vignette = f.vignette;
    s.colorAdjustment = f.colorAdjustment;
    s.money = f.money;
    s.highScore = f.highScore;
    s.carsUnlocked = f.carsUnlocked;
    s.mapUnlocked = f.mapUnlocked;
}

// Every value here differs from its default, so a field that is lost on the way to the file or
// back shows up in the comparison.
Fields rich() {
    Fields f;
    f.currentCarIndex = 7;
    f.currentMapIndex = 2;
    f.currentGameModeIndex = 1;
    f.currentConditionIndex = 1;
    f.currentDayTimeIndex = 1;
    f.currentWeatherIndex = 1;
    f.postEffects = 3;
    f.bloom = 1;
    f.vignette = 1;
    f.colorAdjustment = 4;
    f.money = 123456;
    f.highScore = 98765;
    f.carsUnlocked = std::vector<bool>{true, true, false, true, false, false, false, false, false, false, true};
    f.mapUnlocked = std::vector<bool>{true, false, true};
    return f;
}

// What Load leaves after a restart: the mode is memory only.
Fields afterRestart(Fields f) {
    f.currentGameModeIndex = 0;
    return f;
}

// A manager as the main-menu scene makes it: built, configured, then woken (so Load runs).
SaveManager& spawn(engine::Engine& e, const std::function<void(SaveManager&)>& configure = {}) {
    e.beginConstruction();
    // The configure callback works on a manager that has not been woken, so its values stand for
    // those set in the scene, and Load may replace them afterwards. The returned reference belongs
    // to the engine's scene and must not outlive it.
    SaveManager& s = e.scenes().active().createObject("SaveManager").addComponent<SaveManager>();
    if (configure) configure(s);
    e.endConstruction();
    return s;
}

// A fresh app start with the save file as it is: what Load makes of it.
Fields loadFresh() {
    // The engine lives only for this call, so each call counts as a restart. It is not free of
    // side effects: loading a damaged file moves it aside, and some tests call this just for that.
    engine::Engine e;
    return fieldsOf(spawn(e));
}

// The file's record as it stands, with no loading rules applied.
Fields storedIn(const std::string& file) {
    const auto d = PlayerData_Storage::fromRecord(nrbf::NrbfReader::read(TempDataDir::read(file)));
    // Throws because ASSERT macros cannot be used in a function that returns a value; GoogleTest
    // reports the exception as a failure of the test.
    if (!d) throw std::runtime_error("not a save file");
    // The 0 in third place is the game mode, which the record does not have. Compare the result
    // with afterRestart when the expected values have a mode set.
    return {d->currentCarIndex, d->currentMapIndex, 0, d->currentConditionIndex, d->currentDayTimeIndex,
            d->currentWeatherIndex, d->postEffects, d->bloom, d->vignette, d->colorAdjustment, d->money, d->highScore,
            d->carsUnlocked, d->mapUnlocked};
}

void writeRecord(const std::string& file, const PlayerData_Storage& d) {
    // Goes around SaveManager, so a test can store records as it likes, such as null or short
    // arrays, without a manager in play.
    TempDataDir::write(file, nrbf::NrbfWriter::write(d.toRecord()));
}

// Open descriptors of this process that point at the file.
int openDescriptorsOf(const std::string& file) {
    // Counts through the links in /proc/self/fd, where Linux lists the open descriptors of the
    // process, each pointing at its file.
    int n = 0;
    // Those links hold resolved paths, so the name is resolved too; otherwise a temporary folder
    // reached through a symbolic link would never match.
    const auto target = std::filesystem::weakly_canonical(file);
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        // A descriptor can be closed between the listing and this read. The error code lets such
        // an entry be skipped instead of throwing.
        const auto link = std::filesystem::read_symlink(e.path(), ec);
        if (!ec && link == target) ++n;
    }
    return n;
}

// Every test gets a new fixture, and with it an empty data folder, so no save file carries over
// from one test to another.
class Persistence : public ::testing::Test {
protected:
    std::string savePath() const { return dir.file("playerData.dat"); }
    // Outlives the test body, so engines made in a test are destroyed before their folder is.
    TempDataDir dir;
};

TEST_F(Persistence, FirstStartHasTheDefaultsAndLogsNothing) {
    // Placed before the engine so that it also catches what is logged while the manager wakes.
    // With no file there is not even a "Loading" line.
    engine::Debug::Capture log;
    engine::Engine e;
    SaveManager& s = spawn(e);
    EXPECT_EQ(SaveManager::Instance, &s);
    EXPECT_EQ(fieldsOf(s), Fields{});
    // The lists are written out because Fields{} takes its defaults from SaveManager itself;
    // comparing with that alone would not notice a wrong default.
    EXPECT_EQ(*s.carsUnlocked, (std::vector<bool>{true, false, false, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(*s.mapUnlocked, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(savePath())) << "loading never writes";
    EXPECT_EQ(SaveManager::savePath(), dir.path().string() + "/playerData.dat");
}

TEST_F(Persistence, SaveAndLoadLogTheirLinesAndEveryPersistedFieldComesBack) {
    {
        // The block ends the first engine, so the load further down has nothing but the file to go
        // by.
        engine::Engine e;
        SaveManager& s = spawn(e);
        apply(s, rich());
        engine::Debug::Capture log;
        s.Save();
        EXPECT_EQ(log.texts(), (std::vector<std::string>{"Saving", "SavingCompleted"}));
        EXPECT_TRUE(s.lastSaveSucceeded());
        EXPECT_EQ(fieldsOf(s), rich()) << "saving changes nothing in memory";
    }
    engine::Debug::Capture log;
    const Fields loaded = loadFresh();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Loading", "LoadingCompleted"}));
    EXPECT_EQ(loaded, afterRestart(rich())) << "postEffects and colorAdjustment too; the game mode is back at Endless";
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".tmp"));
}

TEST_F(Persistence, SceneSetValuesStayWhenThereIsNoFileAndAreReplacedWhenThereIsOne) {
    {
        engine::Engine e;
        // There is no file yet, so Load leaves the 500 set in the scene. The second engine sets
        // 500 too, but by then the file holds 7 and the file wins.
        SaveManager& s = spawn(e, [](SaveManager& m) { m.money = 500; });
        EXPECT_EQ(s.money, 500);
        s.money = 7;
        s.Save();
    }
    engine::Engine e;
    EXPECT_EQ(spawn(e, [](SaveManager& m) { m.money = 500; }).money, 7);
}

TEST_F(Persistence, ASecondManagerRemovesItselfAndTheFirstKeepsItsValues) {
    engine::Engine e;
    SaveManager& first = spawn(e);
    // The file now holds money 0, and memory is moved away from it right after. A second manager
    // that read the file into the first would bring the 0 back.
    first.Save();
    first.money = 42;
    first.currentGameModeIndex = 1;
    engine::Debug::Capture log;
    SaveManager& second = spawn(e);
    EXPECT_EQ(SaveManager::Instance, &first);
    EXPECT_FALSE(log.contains("Loading")) << "the second manager does not read the file";
    // The duplicate gives up at once but is removed in the course of a frame, so the search for
    // managers has to wait for this. The reference to the second manager must not be used from
    // here on.
    e.frame(1.0 / 60);
    EXPECT_EQ(SaveManager::Instance, &first);
    EXPECT_EQ(first.money, 42);
    EXPECT_EQ(first.currentGameModeIndex, 1);
    // Looks through the roots of all loaded scenes, because the surviving manager no longer sits
    // in the scene that created it.
    std::vector<SaveManager*> all;
    for (engine::Scene* scene : e.scenes().loadedScenes())
        for (const auto& root : scene->roots()) root->getComponentsInChildren<SaveManager>(all, true);
    ASSERT_EQ(all.size(), 1u) << "the second manager is gone";
    EXPECT_EQ(all[0], &first);
    (void)second;
}

// The manager lives in the main-menu scene, survives the load of a driving scene, and coming
// back to the main menu neither replaces it nor re-reads the file.
TEST_F(Persistence, SurvivesSceneLoadsAndIsNotReloadedOnReturn) {
    engine::Engine e;
    // The builder runs on each load of the scene, so returning to the main menu creates a second
    // SaveManager, and that one has to give way to the first.
    e.scenes().registerScene(0, "MainMenuScene", [](engine::Scene& s) {
        s.createObject("SaveManager").addComponent<SaveManager>();
        s.createObject("Main Camera");
    });
    e.scenes().registerScene(1, "ForestScene", [](engine::Scene& s) { s.createObject("Player"); });
    e.scenes().loadNow("MainMenuScene");
    SaveManager* s = SaveManager::Instance;
    ASSERT_TRUE(s);
    s->money = 100;
    s->Save();
    s->currentGameModeIndex = 1;  // chosen on the map screen, never saved

    e.scenes().loadNow("ForestScene");
    e.frame(1.0 / 60);
    ASSERT_EQ(SaveManager::Instance, s);
    // The persistent scene is not unloaded when another scene is loaded, which is what keeps the
    // manager alive.
    EXPECT_EQ(s->gameObject().scene(), &e.scenes().persistent());
    s->money += 250;      // paid in by the results screen
    s->highScore = 900;   // and saved there
    s->Save();
    // Someone else changes the file behind our back: memory stays the truth.
    writeRecord(savePath(), PlayerData_Storage{});

    engine::Debug::Capture log;
    e.scenes().loadNow("MainMenuScene");
    e.frame(1.0 / 60);
    EXPECT_EQ(SaveManager::Instance, s);
    // 100 saved before the drive plus 250 earned makes 350. The file holds 0 by now, so a second
    // load would be seen here.
    EXPECT_EQ(s->money, 350);
    EXPECT_EQ(s->highScore, 900);
    EXPECT_EQ(s->currentGameModeIndex, 1);
    EXPECT_FALSE(log.contains("Loading"));
}

// With the game's execution order, the manager loads before any other component of its scene
// is created, wherever the scene puts it.
TEST_F(Persistence, LoadsBeforeTheOtherComponentsOfItsSceneAreCreated) {
    struct Reader : engine::Script {
        // The starting value -1 means that onCreate never ran, and -2 that it ran before there was
        // a manager. A 0 would mean the manager existed but had not loaded yet; only 5 shows the
        // right order.
        int seen = -1;
        void onCreate() override { seen = SaveManager::Instance ? SaveManager::Instance->money : -2; }
    };
    PlayerData_Storage d;
    d.money = 5;
    writeRecord(savePath(), d);
    // The order has to be installed before the scene is loaded, as it decides which components
    // wake first.
    game::GameExecutionOrder::install();
    engine::Engine e;
    Reader* reader = nullptr;
    e.scenes().registerScene(0, "MainMenuScene", [&](engine::Scene& s) {
        // The reader is deliberately added ahead of the manager, so only the execution order can
        // put the manager first.
        reader = &s.createObject("MoneyDisplay").addComponent<Reader>();
        s.createObject("SaveManager").addComponent<SaveManager>();
    });
    e.scenes().loadNow(0);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->seen, 5);
}

TEST_F(Persistence, TheFileHoldsOnePlayerDataStorageWithThe13MembersInOrder) {
    {
        engine::Engine e;
        SaveManager& s = spawn(e);
        apply(s, rich());
        s.carsUnlocked->push_back(true);  // 12 entries: stored with the length they have
        s.Save();
    }
    const auto bytes = TempDataDir::read(savePath());
    const auto root = nrbf::NrbfReader::read(bytes);
    // std::get throws if the root is not a class, which fails the test. The reference points into
    // the object that root keeps alive.
    const auto& c = *std::get<std::shared_ptr<nrbf::ClassValue>>(root);
    EXPECT_EQ(c.name, "PlayerData_Storage");
    EXPECT_EQ(c.libraryName, "Overtake, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    const std::vector<std::string> names = {"currentCarIndex", "currentMapIndex", "currentConditionIndex",
                                            "currentDayTimeIndex", "currentWeatherIndex", "postEffects", "bloom",
                                            "vignette", "colorAdjustment", "money", "highScore", "carsUnlocked",
                                            "mapUnlocked"};
    ASSERT_EQ(c.members.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(c.members[i].name, names[i]);
        // Members 0 to 10 are 32-bit integers; 11 and 12 are the two arrays of booleans.
        EXPECT_EQ(c.members[i].type, i < 11 ? nrbf::MemberType::primitive(nrbf::PrimitiveType::Int32)
                                            : nrbf::MemberType::primitiveArray(nrbf::PrimitiveType::Boolean));
    }
    EXPECT_EQ(std::get<std::shared_ptr<nrbf::ArrayValue>>(c.member("carsUnlocked")->value)->items.size(), 12u);
    EXPECT_EQ(std::get<std::shared_ptr<nrbf::ArrayValue>>(c.member("mapUnlocked")->value)->items.size(), 3u);
}

// The recorded corpus file is what BinaryFormatter wrote for a first start's data; ours is the
// same stream but for the library name.
TEST_F(Persistence, SaveWritesWhatBinaryFormatterWrites) {
    {
        engine::Engine e;
        spawn(e).Save();
    }
    auto ours = TempDataDir::read(savePath());
    const auto theirs = TempDataDir::read(std::string(OVERTAKE_TEST_DIR) + "/fuzz/corpus/player-defaults.dat");
    auto root = nrbf::NrbfReader::read(ours);
    // The recorded file names another library, so this name is replaced in the parsed record
    // before it is written out again. The rest has to agree byte for byte, including the order of
    // the records.
    std::get<std::shared_ptr<nrbf::ClassValue>>(root)->libraryName =
        "SaveInterop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    EXPECT_EQ(nrbf::NrbfWriter::write(root), theirs);
}

TEST_F(Persistence, NullArraysLoadAsTheDefaultArrays) {
    // The arrays are left unset, which stores them as null. The expected fields keep the default
    // lists, with only the money taken from the file.
    PlayerData_Storage d;
    d.money = 5;
    writeRecord(savePath(), d);
    Fields expected;
    expected.money = 5;
    EXPECT_EQ(loadFresh(), expected);
}

TEST_F(Persistence, ShortArraysArePaddedWithTheDefaultsAndLongOnesKept) {
    struct Case {
        Flags storedCars, storedMaps;
        std::vector<bool> cars, maps;
    };
    const std::vector<bool> F10(10, false);
    // Fills a list up to the 11 cars with false: {false, true} becomes false, true and nine more
    // false.
    auto cars = [&](std::vector<bool> head) {
        head.resize(11, false);
        return head;
    };
    // Padding fills only the missing positions. An empty list gets the default first entry, true,
    // while a stored {false} keeps its false and ends up with no car unlocked. Lists of 13 cars or
    // 4 maps are longer than the game needs and stay whole.
    const Case cases[] = {
        {std::vector<bool>{}, std::vector<bool>{}, cars({true}), {true, false, false}},
        {std::vector<bool>{false}, std::vector<bool>{false}, cars({false}), {false, false, false}},
        {std::vector<bool>{false, true}, std::vector<bool>{false, true}, cars({false, true}), {false, true, false}},
        {std::vector<bool>(13, true), std::vector<bool>{true, true, true, true}, std::vector<bool>(13, true),
         {true, true, true, true}},
        {std::nullopt, std::vector<bool>{true, false, true}, cars({true}), {true, false, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(flagsText(k.storedCars) + " / " + flagsText(k.storedMaps));
        PlayerData_Storage d;
        d.carsUnlocked = k.storedCars;
        d.mapUnlocked = k.storedMaps;
        writeRecord(savePath(), d);
        const Fields f = loadFresh();
        EXPECT_EQ(f.carsUnlocked, Flags(k.cars));
        EXPECT_EQ(f.mapUnlocked, Flags(k.maps));
    }
}

// The bytes come from a function, so they are built when the case runs and not while the suite is
// being registered.
struct Damage {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
};
// Lets GoogleTest print the case by its name; without it the parameter would be shown as raw
// bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedSaveFile : public Persistence, public ::testing::WithParamInterface<Damage> {};

// Goes through the whole life of a damaged save: the start falls back to the defaults, the file is
// renamed, a new save takes its place, and the next start reads that one.
TEST_P(DamagedSaveFile, KeepsTheDefaultsMovesTheFileAsideAndTheNextSaveIsGood) {
    const std::vector<uint8_t> damaged = GetParam().bytes();
    TempDataDir::write(savePath(), damaged);
    {
        engine::Debug::Capture log;
        engine::Engine e;
        SaveManager& s = spawn(e);
        EXPECT_EQ(fieldsOf(s), Fields{});
        EXPECT_TRUE(log.contains("Loading"));
        EXPECT_FALSE(log.contains("LoadingCompleted"));
        // Exactly two lines, "Loading" and the warning that names where the file went.
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[1].level, engine::Debug::Level::Warning);
        EXPECT_NE(log.lines()[1].text.find("playerData.dat.damaged"), std::string::npos) << log.lines()[1].text;
        EXPECT_FALSE(std::filesystem::exists(savePath()));
        // The same bytes under the new name: the file was moved, not repaired or cut.
        EXPECT_EQ(TempDataDir::read(savePath() + ".damaged"), damaged);
        // A descriptor stays open when its file is renamed, and its link in /proc then shows the
        // new name. That is why the check looks for the moved file.
        EXPECT_EQ(openDescriptorsOf(savePath() + ".damaged"), 0) << "the file is closed";

        s.money = 77;
        s.Save();
        EXPECT_TRUE(s.lastSaveSucceeded());
    }
    Fields expected;
    expected.money = 77;
    EXPECT_EQ(loadFresh(), expected);
    EXPECT_EQ(TempDataDir::read(savePath() + ".damaged"), damaged) << "kept aside once, not overwritten by saving";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSaveFile,
    ::testing::Values(
        Damage{"Empty", [] { return std::vector<uint8_t>{}; }},
        Damage{"TruncatedByAnInterruptedWrite",
               [] {
                   // Money and cars differ from the defaults, so values taken from the readable
                   // part of the cut file would show up in the test.
                   PlayerData_Storage d;
                   d.money = 999;
                   d.carsUnlocked = std::vector<bool>(11, true);
                   auto b = nrbf::NrbfWriter::write(d.toRecord());
                   b.resize(b.size() * 2 / 3);
                   return b;
               }},
        Damage{"LastByteMissing",
               [] {
                   // Only the final byte is gone, so all the members can still be read. The file
                   // must be refused all the same, because the stream has no proper end.
                   auto b = nrbf::NrbfWriter::write(PlayerData_Storage{}.toRecord());
                   b.pop_back();
                   return b;
               }},
        Damage{"NotNrbfAtAll", [] { return std::vector<uint8_t>{'{', '"', 'm', 'o', 'n', 'e', 'y', '"', ':', '1', '}'}; }},
        Damage{"AnotherClass",
               [] { return TempDataDir::read(std::string(OVERTAKE_TEST_DIR) + "/fuzz/corpus/other.dat"); }},
        Damage{"MemberOfAnotherType",
               [] {
                   auto r = PlayerData_Storage{}.toRecord();
                   // Type and value change together, so the stream itself is well formed and only
                   // the record's layout is wrong. The 5 would fit the real field, yet the file is
                   // refused.
                   r.member("money")->type = nrbf::MemberType::primitive(nrbf::PrimitiveType::Int64);
                   r.member("money")->value = nrbf::Primitive(int64_t{5});
                   return nrbf::NrbfWriter::write(r);
               }},
        Damage{"MemberMissing",
               [] {
                   auto r = PlayerData_Storage{}.toRecord();
                   // Index 9 is money, counting the thirteen members from 0.
                   r.members.erase(r.members.begin() + 9);
                   return nrbf::NrbfWriter::write(r);
               }},
        Damage{"ArrayOfIntegers",
               [] {
                   auto r = PlayerData_Storage{}.toRecord();
                   // An array of the right name but the wrong element type: one integer where
                   // booleans belong.
                   auto a = std::make_shared<nrbf::ArrayValue>(nrbf::ArrayValue::Kind::Primitive, nrbf::PrimitiveType::Int32);
                   a->items.emplace_back(nrbf::Primitive(int32_t{1}));
                   r.member("mapUnlocked")->type = nrbf::MemberType::primitiveArray(nrbf::PrimitiveType::Int32);
                   r.member("mapUnlocked")->value = a;
                   return nrbf::NrbfWriter::write(r);
               }},
        Damage{"OverOneMegabyte", [] { return std::vector<uint8_t>((1 << 20) + 1, 0); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(Persistence, ALaterDamagedFileReplacesTheOneKeptAside) {
    TempDataDir::write(savePath(), {1, 2, 3});
    // Called only to have the file moved aside; the values it returns do not matter here.
    loadFresh();
    TempDataDir::write(savePath(), {4, 5});
    loadFresh();
    EXPECT_EQ(TempDataDir::read(savePath() + ".damaged"), (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1)
        << "one copy kept, nothing else left behind";
}

// A named pipe with no writer, where the save should be: opened to wait, it would hold the
// game's start for ever; it is moved aside like any other unreadable save.
TEST_F(Persistence, ANamedPipeWhereTheSaveShouldBeIsMovedAsideWithoutWaiting) {
    ASSERT_EQ(::mkfifo(savePath().c_str(), 0600), 0);
    engine::Debug::Capture log;
    EXPECT_EQ(loadFresh(), Fields{});
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    // The pipe itself was renamed. Copying its contents would have meant reading from it, and so
    // waiting.
    EXPECT_TRUE(std::filesystem::is_fifo(savePath() + ".damaged"));
}

TEST_F(Persistence, TheGoodFileIsClosedAfterLoading) {
    {
        engine::Engine e;
        spawn(e).Save();
    }
    engine::Engine e;
    spawn(e);
    // Checked while the second engine is still alive, so the file must have been closed by Load
    // and not by the engine's end.
    EXPECT_EQ(openDescriptorsOf(savePath()), 0);
}

// The byte count says how much of the file gets through before the fault. It matters for the
// disk-full cases and is 0 for the others.
struct WriteFault {
    const char* name;
    FaultyFileSystem::Fault fault;
    size_t bytes;
};
void PrintTo(const WriteFault& w, std::ostream* os) { *os << w.name; }

class FailedSave : public Persistence, public ::testing::WithParamInterface<WriteFault> {};

// A full disk, a refused permission or an I/O error: the last good save stays whole, memory
// stays as it is, an error is logged, and the next Save tries again.
TEST_P(FailedSave, KeepsTheLastGoodFileAndTheNextSaveTriesAgain) {
    engine::Engine e;
    SaveManager& s = spawn(e);
    s.money = 1;
    s.Save();
    const auto good = TempDataDir::read(savePath());
    // Memory now differs from the file in nearly everything, so a failed save that touched either
    // of them would be noticed.
    apply(s, rich());
    {
        // The fault lasts until the end of this block. The save after the block runs on a working
        // file system and must succeed without a new manager.
        FaultyFileSystem fs(GetParam().fault, GetParam().bytes);
        engine::Debug::Capture log;
        s.Save();
        EXPECT_FALSE(s.lastSaveSucceeded());
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].text, "Saving");
        EXPECT_EQ(log.lines()[1].level, engine::Debug::Level::Error);
        EXPECT_FALSE(log.contains("SavingCompleted"));
    }
    EXPECT_EQ(fieldsOf(s), rich());
    EXPECT_EQ(TempDataDir::read(savePath()), good);
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".tmp")) << "no half-written file left behind";
    // Besides having the same bytes, the old file can still be read as a save and holds the money
    // of 1 saved first.
    EXPECT_EQ(storedIn(savePath()).money, 1);

    engine::Debug::Capture log;
    s.Save();
    EXPECT_TRUE(s.lastSaveSucceeded());
    EXPECT_TRUE(log.contains("SavingCompleted"));
    EXPECT_EQ(storedIn(savePath()), afterRestart(rich()));
}

// The cases follow the steps of a save: create the temporary file, write it, sync it, close it and
// rename it over the old one. A failure at any of these steps must leave the last good file in
// place.
INSTANTIATE_TEST_SUITE_P(Faults, FailedSave,
                         ::testing::Values(WriteFault{"NoPermission", FaultyFileSystem::Fault::RefuseCreate, 0},
                                           WriteFault{"DiskFullAtOnce", FaultyFileSystem::Fault::DiskFullAfterBytes, 0},
                                           WriteFault{"DiskFullInTheHeader", FaultyFileSystem::Fault::DiskFullAfterBytes, 10},
                                           WriteFault{"DiskFullInTheArrays", FaultyFileSystem::Fault::DiskFullAfterBytes, 360},
                                           WriteFault{"SyncFails", FaultyFileSystem::Fault::SyncFails, 0},
                                           WriteFault{"CloseFails", FaultyFileSystem::Fault::CloseFails, 0},
                                           WriteFault{"RenameFails", FaultyFileSystem::Fault::RenameFails, 0}),
                         [](const ::testing::TestParamInfo<WriteFault>& info) { return std::string(info.param.name); });

TEST_F(Persistence, AFolderThatCannotBeWrittenFailsTheSaveAndKeepsMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    engine::Engine e;
    SaveManager& s = spawn(e);
    // The folder can still be listed and entered, but no file can be created in it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    s.money = 3;
    s.Save();
    EXPECT_FALSE(s.lastSaveSucceeded());
    EXPECT_EQ(s.money, 3);
    // Restored for the second save, which needs to create a file, and so that the folder can be
    // removed at the end.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    s.Save();
    EXPECT_TRUE(s.lastSaveSucceeded());
}

// The process dies in the middle of a Save, at every byte of the write and at every step
// after it: on the next start the file holds either the old save, whole, or the new one.
TEST_F(Persistence, ASaveInterruptedAnywhereLeavesAReadableSave) {
    Fields old;
    old.money = 1000;
    old.highScore = 50;
    const Fields next = rich();
    // The number of bytes a save writes. The integers have a fixed width, so the record needs only
    // the two arrays of the same length as in next; the other values would not change the size.
    const size_t size = nrbf::NrbfWriter::write([&] {
        PlayerData_Storage d;
        d.carsUnlocked = next.carsUnlocked;
        d.mapUnlocked = next.mapUnlocked;
        return d.toRecord();
    }()).size();
    // Guards the loop below: with a size of almost nothing it would pass without testing much.
    ASSERT_GT(size, 300u);

    {
        engine::Engine e;
        SaveManager& s = spawn(e);
        apply(s, old);
        s.Save();
    }
    const auto oldFile = TempDataDir::read(savePath());
    // One round: put the old file back, start the game, change everything, die during Save at the
    // given point, then start again and return what Load finds.
    auto interrupted = [&](FaultyFileSystem::Fault fault, size_t bytes) -> Fields {
        TempDataDir::write(savePath(), oldFile);
        {
            engine::Engine e;
            SaveManager& s = spawn(e);
            // Also shows that leftovers of the previous interrupted round do not disturb the start
            // of this one.
            EXPECT_EQ(fieldsOf(s), old);
            apply(s, next);
            // Installed only after the manager has loaded, so the fault strikes the save and not
            // the load.
            FaultyFileSystem fs(fault, bytes);
            engine::Debug::Capture quiet;
            s.Save();
            // Without this check a fault that never struck could go unnoticed.
            EXPECT_TRUE(fs.crashed());
        }
        return loadFresh();
    };
    // The upper bound is included. In the last round all the bytes are written, but the old save
    // must still be found because the rename has not happened.
    for (size_t cut = 0; cut <= size; ++cut) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        // Stops at the first bad cut, as hundreds more failures would add nothing.
        ASSERT_EQ(interrupted(FaultyFileSystem::Fault::CrashAfterBytes, cut), old);
    }
    EXPECT_EQ(interrupted(FaultyFileSystem::Fault::CrashBeforeSync, 0), old);
    EXPECT_EQ(interrupted(FaultyFileSystem::Fault::CrashBeforeClose, 0), old);
    EXPECT_EQ(interrupted(FaultyFileSystem::Fault::CrashBeforeRename, 0), old);
    // The rename is the turning point: in each case before it the old save is found, and right
    // after it the new one.
    EXPECT_EQ(interrupted(FaultyFileSystem::Fault::CrashAfterRename, 0), afterRestart(next));
}

// ---- Against the real BinaryFormatter -------------------------------------------------------

Fields parsePlayer(const std::string& text) {
    // Reads the tool's output as one name=value per line, split at the first '='. Lines without
    // that sign are skipped.
    std::map<std::string, std::string> kv;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // Only the digits 0 and 1 count, whatever separates them, so "1,0" gives {true, false}. An
    // empty text gives an empty list, which stays different from "null".
    auto flags = [](const std::string& s) -> Flags {
        if (s == "null") return std::nullopt;
        std::vector<bool> f;
        for (char c : s)
            if (c == '0' || c == '1') f.push_back(c == '1');
        return f;
    };
    Fields f;
    // at throws when the tool leaves a field out, so a missing member fails the test instead of
    // passing as 0. The game mode is not looked up and keeps its 0.
    f.currentCarIndex = std::stoi(kv.at("currentCarIndex"));
    f.currentMapIndex = std::stoi(kv.at("currentMapIndex"));
    f.currentConditionIndex = std::stoi(kv.at("currentConditionIndex"));
    f.currentDayTimeIndex = std::stoi(kv.at("currentDayTimeIndex"));
    f.currentWeatherIndex = std::stoi(kv.at("currentWeatherIndex"));
    f.postEffects = std::stoi(kv.at("postEffects"));
    f.bloom = std::stoi(kv.at("bloom"));
    f.vignette = std::stoi(kv.at("vignette"));
    f.colorAdjustment = std::stoi(kv.at("colorAdjustment"));
    f.money = std::stoi(kv.at("money"));
    f.highScore = std::stoi(kv.at("highScore"));
    f.carsUnlocked = flags(kv.at("carsUnlocked"));
    f.mapUnlocked = flags(kv.at("mapUnlocked"));
    return f;
}

// The thirteen members of the record as arguments for the interop tool. The game mode is left out,
// since the file has no place for it.
std::vector<std::string> assignments(const Fields& f) {
    return {"currentCarIndex=" + std::to_string(f.currentCarIndex),
            "currentMapIndex=" + std::to_string(f.currentMapIndex),
            "currentConditionIndex=" + std::to_string(f.currentConditionIndex),
            "currentDayTimeIndex=" + std::to_string(f.currentDayTimeIndex),
            "currentWeatherIndex=" + std::to_string(f.currentWeatherIndex),
            "postEffects=" + std::to_string(f.postEffects),
            "bloom=" + std::to_string(f.bloom),
            "vignette=" + std::to_string(f.vignette),
            "colorAdjustment=" + std::to_string(f.colorAdjustment),
            "money=" + std::to_string(f.money),
            "highScore=" + std::to_string(f.highScore),
            "carsUnlocked=" + flagsText(f.carsUnlocked),
            "mapUnlocked=" + flagsText(f.mapUnlocked)};
}

struct InteropCase {
    const char* name;
    Fields stored;  // as the file holds it
    Fields loaded;  // as Load leaves it
};

// Stored and loaded differ only where Load fills something in, that is for null and for short
// arrays. Each case is run in both directions, once written by the tool and once by the game.
std::vector<InteropCase> interopCases() {
    std::vector<InteropCase> cases;
    cases.push_back({"FirstStartDefaults", Fields{}, Fields{}});
    Fields r = afterRestart(rich());
    cases.push_back({"RichValues", r, r});
    Fields nulls;
    nulls.money = 10;
    nulls.carsUnlocked = std::nullopt;
    nulls.mapUnlocked = std::nullopt;
    Fields nullsLoaded;
    nullsLoaded.money = 10;
    cases.push_back({"NullArrays", nulls, nullsLoaded});
    Fields shorter;
    shorter.carsUnlocked = std::vector<bool>{false, true};
    // An empty list and not a null one; both load as the default maps, but they are stored
    // differently.
    shorter.mapUnlocked = std::vector<bool>{};
    Fields shorterLoaded;
    shorterLoaded.carsUnlocked = std::vector<bool>{false, true, false, false, false, false, false, false, false, false, false};
    shorterLoaded.mapUnlocked = std::vector<bool>{true, false, false};
    cases.push_back({"ShortArrays", shorter, shorterLoaded});
    // Load does not limit the numbers: values far outside what the game offers come back as they
    // were stored, and so does a list of 40 cars.
    Fields extreme;
    extreme.currentCarIndex = -1;
    extreme.currentMapIndex = 2147483647;
    // Written as a subtraction because 2147483648 does not fit in an int, so the plain negative
    // literal would have a wider type.
    extreme.currentConditionIndex = -2147483647 - 1;
    extreme.currentDayTimeIndex = -2;
    extreme.currentWeatherIndex = 65536;
    extreme.postEffects = -300;
    extreme.bloom = 2;
    extreme.vignette = -1;
    // One more than 2 to the power of 24, the first whole number a 32-bit float cannot hold. A
    // detour through float would change it.
    extreme.colorAdjustment = 16777217;
    extreme.money = -2147483647 - 1;
    extreme.highScore = 2147483647;
    extreme.carsUnlocked = std::vector<bool>(40, true);
    // All maps locked is kept as it is, since only missing entries take a default.
    extreme.mapUnlocked = std::vector<bool>(3, false);
    cases.push_back({"NegativeAndExtremeValues", extreme, extreme});
    return cases;
}

TEST_F(Persistence, FilesBinaryFormatterWritesLoadWithTheRightValues) {
    REQUIRE_MONO();
    for (const InteropCase& k : interopCases()) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> args = {"write-player", savePath()};
        for (const auto& a : assignments(k.stored)) args.push_back(a);
        const auto r = testsupport::runSaveInterop(args);
        // Stops if the tool failed; the load below would otherwise test a missing or old file.
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        engine::Debug::Capture log;
        EXPECT_EQ(loadFresh(), k.loaded);
        EXPECT_TRUE(log.contains("LoadingCompleted"));
    }
}

TEST_F(Persistence, FilesSaveWritesLoadInBinaryFormatterWithTheRightValues) {
    REQUIRE_MONO();
    for (const InteropCase& k : interopCases()) {
        SCOPED_TRACE(k.name);
        {
            engine::Engine e;
            SaveManager& s = spawn(e);
            // Sets memory directly, null and short arrays included, so Save has to write them
            // without filling anything in.
            apply(s, k.stored);
            // Given a value other than 0 to show that the mode stays out of the file.
            s.currentGameModeIndex = 1;
            s.Save();
        }
        const auto r = testsupport::runSaveInterop({"read-player", savePath()});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(parsePlayer(r.out), k.stored);
        EXPECT_EQ(r.out.find("currentGameModeIndex"), std::string::npos);
    }
}

TEST_F(Persistence, ATruncatedBinaryFormatterFileAndOneOfAnotherClassKeepTheDefaults) {
    REQUIRE_MONO();
    std::vector<std::string> args = {"write-player", savePath()};
    for (const auto& a : assignments(afterRestart(rich()))) args.push_back(a);
    ASSERT_EQ(testsupport::runSaveInterop(args).exitCode, 0);
    // Read once before the loop, because the first load moves the damaged file aside and each
    // round needs the full bytes to cut from.
    auto bytes = TempDataDir::read(savePath());
    for (size_t keep : {bytes.size() - 1, bytes.size() / 2, size_t{20}}) {
        SCOPED_TRACE(keep);
        TempDataDir::write(savePath(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
        engine::Debug::Capture quiet;
        EXPECT_EQ(loadFresh(), Fields{});
    }
    ASSERT_EQ(testsupport::runSaveInterop({"write-other", savePath()}).exitCode, 0);
    engine::Debug::Capture log;
    EXPECT_EQ(loadFresh(), Fields{});
    EXPECT_EQ(log.lines().back().level, engine::Debug::Level::Warning);
    // The warning names the class that was found, which tells a foreign file from a merely broken
    // one.
    EXPECT_NE(log.lines().back().text.find("OtherRecord"), std::string::npos) << log.lines().back().text;
}

// ---- overtake save show / set ---------------------------------------------------------------

testsupport::ProcessResult overtake(const std::vector<std::string>& args) {
    // Runs the built program as a process of its own, so the tests see what a user sees: exit
    // status, output and error text.
    std::vector<std::string> argv = {OVERTAKE_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::runProcess(argv);
}

TEST_F(Persistence, SaveShowPrintsTheFieldsAsLoadLeavesThem) {
    auto r = overtake({"save", "show", "--data-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // ordered_json keeps the keys as printed. The plain json type sorts them, and the order
    // checked below would be lost.
    const auto j = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"currentCarIndex", "currentMapIndex", "currentGameModeIndex",
                                              "currentConditionIndex", "currentDayTimeIndex", "currentWeatherIndex",
                                              "postEffects", "bloom", "vignette", "colorAdjustment", "money",
                                              "highScore", "carsUnlocked", "mapUnlocked"}));
    EXPECT_EQ(j["money"], 0);
    EXPECT_EQ(j["carsUnlocked"], nlohmann::json::parse("[true,false,false,false,false,false,false,false,false,false,false]"));
    EXPECT_EQ(j["mapUnlocked"], nlohmann::json::parse("[true,false,false]"));
    EXPECT_FALSE(std::filesystem::exists(savePath()));

    PlayerData_Storage d;
    // A negative amount is shown as stored. The limits of save set apply to new assignments, not
    // to what a file already holds.
    d.money = -5;
    d.colorAdjustment = 2;
    // Two stored entries are printed as eleven, because show applies the same padding as Load.
    d.carsUnlocked = std::vector<bool>{false, true};
    writeRecord(savePath(), d);
    r = overtake({"save", "show", "--data-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto k = nlohmann::json::parse(r.out);
    EXPECT_EQ(k["money"], -5);
    EXPECT_EQ(k["colorAdjustment"], 2);
    EXPECT_EQ(k["carsUnlocked"], nlohmann::json::parse("[false,true,false,false,false,false,false,false,false,false,false]"));
    EXPECT_EQ(k["mapUnlocked"], nlohmann::json::parse("[true,false,false]"));
}

TEST_F(Persistence, SaveShowLeavesADamagedFileWhereItIs) {
    TempDataDir::write(savePath(), {0, 1, 2});
    const auto r = overtake({"save", "show", "--data-dir", dir.path().string()});
    // The status tells a script that the values are only the defaults, while the output remains
    // valid JSON and the reason goes to the error text. Unlike a start of the game, show must not
    // move the file.
    ASSERT_EQ(r.exitCode, 3) << r.err;  // the defaults shown
    EXPECT_EQ(nlohmann::json::parse(r.out)["money"], 0);
    EXPECT_NE(r.err.find("overtake: save show: The save file cannot be read"), std::string::npos) << r.err;
    EXPECT_EQ(TempDataDir::read(savePath()), (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".damaged"));
}

TEST_F(Persistence, SaveSetChangesTheNamedFieldsAndSaves) {
    auto r = overtake({"save", "set", "money=5000", "highScore=12", "carsUnlocked=1,0,1", "mapUnlocked=null", "bloom=1",
                       "--data-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    PlayerData_Storage d;
    auto stored = PlayerData_Storage::fromRecord(nrbf::NrbfReader::read(TempDataDir::read(savePath())));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->money, 5000);
    EXPECT_EQ(stored->highScore, 12);
    EXPECT_EQ(stored->bloom, 1);
    // Stored with the three entries given: padding happens when a file is loaded, not when a list
    // is assigned.
    EXPECT_EQ(stored->carsUnlocked, Flags(std::vector<bool>{true, false, true}));
    EXPECT_EQ(stored->mapUnlocked, std::nullopt);

    // This second command loads the file first, so the null maps become the default list and are
    // written back as such, while the high score survives.
    r = overtake({"save", "set", "money=7", "--data-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    stored = PlayerData_Storage::fromRecord(nrbf::NrbfReader::read(TempDataDir::read(savePath())));
    EXPECT_EQ(stored->money, 7);
    EXPECT_EQ(stored->highScore, 12) << "the other fields are loaded and kept";
    EXPECT_EQ(stored->mapUnlocked, Flags(std::vector<bool>{true, false, false})) << "as Load left it";
}

TEST_F(Persistence, SaveSetRefusesBadAssignmentsAndWritesNothing) {
    // Each of these is refused by its form, its name or its range. For example 2147483648 is one
    // more than a 32-bit integer can hold, and 11 is one past the last of the cars, which count
    // from 0 to 10.
    const char* bad[] = {"money=abc",         "money=2147483648", "money=",           "money=1.5",
                         "nosuch=1",          "money",            "carsUnlocked=1,2", "carsUnlocked=1,,0",
                         "currentGameModeIndex=1", "mapUnlocked=true",
                         // Values the game cannot hold: a car or map it does not have, an
                         // option or choice past its last value, a debt, a negative record.
                         "currentCarIndex=-1", "currentCarIndex=11", "currentMapIndex=3", "currentConditionIndex=2",
                         "currentDayTimeIndex=-1", "currentWeatherIndex=2", "bloom=2", "vignette=-1", "money=-1",
                         "highScore=-5"};
    // Refusing must neither create a file where there was none nor touch one that is there.
    for (bool withFile : {false, true}) {
        if (withFile) {
            PlayerData_Storage d;
            d.money = 12;
            writeRecord(savePath(), d);
        }
        const auto before = withFile ? TempDataDir::read(savePath()) : std::vector<uint8_t>{};
        for (const char* a : bad) {
            SCOPED_TRACE(a);
            // A good assignment comes before the bad one, so this also shows that the command
            // takes all of them or none.
            const auto r = overtake({"save", "set", "bloom=1", a, "--data-dir", dir.path().string()});
            EXPECT_EQ(r.exitCode, 2);
            // One line break means one line of message, with no usage text after it.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_TRUE(r.out.empty());
            EXPECT_EQ(std::filesystem::exists(savePath()), withFile);
            if (withFile) {
                EXPECT_EQ(TempDataDir::read(savePath()), before);
            }
        }
    }
}

// A refused number says which numbers the field takes: the same range whether the value is not
// a number at all or one the game cannot hold.
TEST_F(Persistence, SaveSetNamesTheRangeOfTheFieldItRefuses) {
    // The limits depend on the field: the car index ends at 10, money at the largest 32-bit
    // integer, and postEffects takes the full integer range, negative numbers included.
    const struct {
        const char* assignment;
        const char* says;
    } cases[] = {
        {"money=abc", "overtake: money must be a whole number from 0 to 2147483647, not 'abc'\n"},
        {"money=-1", "overtake: money must be a whole number from 0 to 2147483647, not '-1'\n"},
        {"highScore=2147483648", "overtake: highScore must be a whole number from 0 to 2147483647, not '2147483648'\n"},
        {"currentCarIndex=x", "overtake: currentCarIndex must be a whole number from 0 to 10, not 'x'\n"},
        {"currentCarIndex=11", "overtake: currentCarIndex must be a whole number from 0 to 10, not '11'\n"},
        {"postEffects=1.5", "overtake: postEffects must be a whole number from -2147483648 to 2147483647, not '1.5'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        const auto r = overtake({"save", "set", c.assignment, "--data-dir", dir.path().string()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, c.says);
    }
}

// A command whose save fails ends with status 1 and says so last, after its report or picture:
// the file lags behind the run. A folder where the temporary file goes makes every save fail,
// for root too; a command that never saves is not touched by it.
TEST_F(Persistence, ACommandWhoseSaveFailedEndsWithStatusOne) {
    // A known good save. No case below may change it, whether its command tries to save or not.
    PlayerData_Storage d;
    d.money = 12;
    writeRecord(savePath(), d);
    const auto before = TempDataDir::read(savePath());
    std::filesystem::create_directory(savePath() + ".tmp");
    const std::string data = dir.path().string();
    const std::string report = dir.file("report.json");
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"a time attack run to its crash menu", {"sim", "--mode", "time-attack", "--seconds", "30", "--report", report}, 1},
        {"a picture after the crash menu", {"shot", dir.file("end.png"), "--mode", "time-attack", "--at", "30"}, 1},
        {"save set", {"save", "set", "money=3"}, 1},
        {"a run too short to save", {"sim", "--seconds", "1", "--report", report}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the report of the previous case, so finding one afterwards proves that this run
        // wrote it.
        std::filesystem::remove(report);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data});
        const auto r = overtake(args);
        EXPECT_EQ(r.exitCode, c.status) << r.err;
        const std::string last = "overtake: the save file could not be written\n";
        // Checks that the error text ends with the message. The size is compared first because the
        // subtraction would wrap around on a shorter text. Comparing with the status works both
        // ways: the run that never saves must not print the message.
        EXPECT_EQ(r.err.size() >= last.size() && r.err.compare(r.err.size() - last.size(), last.size(), last) == 0,
                  c.status == 1)
            << r.err;
        // Only the sim cases ask for a report. Theirs must exist even when the save failed, so a
        // full simulation is not lost with it.
        if (c.args[0] == std::string("sim")) {
            EXPECT_TRUE(std::filesystem::exists(report)) << "the report is written all the same";
        }
        EXPECT_EQ(TempDataDir::read(savePath()), before);
    }
}

}  // namespace game_persistence_test
