// The map screen and the help pages, on the menu panels the main menu builds: the map and run
// selectors, buying a map, Play, and stepping through the pages.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/data/HowToPages.h"
#include "content/data/MapList.h"
#include "content/ui/HowToPanel.h"
#include "content/ui/MapScreenPanel.h"
#include "content/ui/MenuWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TextureLibrary.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/services/PosixFileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameExecutionOrder.h"
#include "game/flow/SceneLoadManager.h"
#include "game/flow/UIScreenFading.h"
#include "game/frontend/HowToMenuDisplay.h"
#include "game/frontend/MapDisplay.h"
#include "game/hud/Balance.h"
#include "game/hud/CrashMenuUI.h"
#include "game/persistence/PlayerData_Storage.h"
#include "game/persistence/SaveManager.h"
#include "support/TempDataDir.h"

namespace game_front_end_map_test {

using game::HowToMenuDisplay;
using game::MapDisplay;
using game::SaveManager;
using testsupport::TempDataDir;

// One frame at 60 Hz, in seconds. Every wait in these tests is a number of such steps in game
// time, so the results don't depend on how fast the machine runs.
constexpr double kFrame = 1.0 / 60.0;
using Texts = std::array<std::string, 4>;
// The order is mode, condition, day time, weather. The arrow test relies on it when it turns a
// text back into an index.
const Texts kFirstTexts{"Endless", "1 Way", "Day", "Sunny"};

// The real file system, keeping every save file the game wrote, in order.
class SaveRecorder : public engine::PosixFileSystem {
public:
    // One entry for each successful rename onto the save path whose record could be decoded,
    // oldest first.
    std::vector<game::PlayerData_Storage> saves;
    // Installs itself as the current file system, so only writes made after this point are
    // recorded. The destructor clears the pointer again, so no later file call reaches a destroyed
    // recorder.
    SaveRecorder() { engine::FileSystem::setCurrent(this); }
    ~SaveRecorder() override { engine::FileSystem::setCurrent(nullptr); }
    // The save is caught where the finished file lands on its path. The base rename runs first and
    // the record is then read back, so an entry holds what the disk holds and not what the game
    // meant to write. A failed rename returns false and records nothing.
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        if (!PosixFileSystem::rename(from, to, error)) return false;
        // Renames onto other paths still happen but leave no entry.
        if (to == SaveManager::savePath())
            if (auto d = game::PlayerData_Storage::fromRecord(engine::nrbf::NrbfReader::read(TempDataDir::read(to))))
                saves.push_back(*d);
        return true;
    }
};

// The menu scene with the save data, the money display, the fader, a main menu panel and both
// panels, closed; every driving scene is a bare scene with its fader.
struct MenuRig {
    // Declared before the engine, so it is set up first and torn down last, and whatever the
    // engine's objects read or write in between happens while it exists.
    TempDataDir dir;
    engine::Engine e;
    // These three are null until the menu scene's builder runs, and they point at objects of that
    // scene.
    engine::GameObject* mapScreen = nullptr;
    engine::GameObject* howTo = nullptr;
    engine::GameObject* mainMenu = nullptr;

    MenuRig() {
        game::GameExecutionOrder::install();
        // The builder runs when the scene is loaded, not here. It captures this, so the rig must
        // stay where it was constructed.
        e.scenes().registerScene(0, "MainMenuScene", [this](engine::Scene& s) {
            s.createObject("SaveManager").addComponent<SaveManager>();
            s.createObject("Balance").addComponent<game::Balance>();
            s.createObject("UIScreenFading").addComponent<game::UIScreenFading>();
            auto& canvas = content::MenuWidgets::canvas(s, "MainMenuCanvas");
            // Has to exist before the help panel is built, because that panel's Back button
            // switches this object on again.
            mainMenu = &content::MenuWidgets::node(canvas, "MainMenuUI");
            mapScreen = &content::MapScreenPanel::build(s, canvas);
            howTo = &content::HowToPanel::build(s, canvas, *mainMenu);
            // Both panels start closed, so that opening them is a step the tests perform and can
            // watch.
            mapScreen->setActive(false);
            howTo->setActive(false);
        });
        // The menu is scene 0. Scenes 1 to 6 take their names from the loader's own enum, so the
        // number, the enum value and the name agree when Play asks for a map.
        for (int i = 1; i <= 6; ++i) {
            const auto name = game::SceneLoadManager::sceneName(static_cast<game::SceneLoadManager::Scene>(i));
            e.scenes().registerScene(i, std::string(name), [](engine::Scene& s) {
                s.createObject("UIScreenFading").addComponent<game::UIScreenFading>();
            });
        }
        // Runs the menu builder at once, so the panel pointers are set when the constructor
        // returns.
        e.scenes().loadNow(0);
    }

    // Looks the instance up on each call, and the Play test still uses it after the run scene has
    // loaded.
    SaveManager& save() { return *SaveManager::Instance; }
    // The tests call this only before a run scene takes over from the menu, since it goes through
    // the menu scene's panel.
    MapDisplay& map() { return *mapScreen->getComponent<MapDisplay>(); }
    HowToMenuDisplay& pages() { return *howTo->getComponent<HowToMenuDisplay>(); }
    // The frame after the activation lets the screen start up before anything is checked. Save
    // data a test wants the screen to start from has to be set before this call.
    void openMap() {
        mapScreen->setActive(true);
        e.frame(kFrame);
    }
    // The main menu is closed first, so the Back test sees it come on again instead of finding it
    // on all along.
    void openHowTo() {
        mainMenu->setActive(false);
        howTo->setActive(true);
        e.frame(kFrame);
    }
    // A click on an active button by name; false when there is none or it did nothing.
    static bool press(const std::string& name) {
        // The lookup passes over inactive objects, so a hidden button gives null and the press
        // counts as failed.
        engine::GameObject* g = engine::GameObject::find(name);
        return g && g->getComponent<engine::Button>()->press();
    }
    // Rests on the same lookup: an object that exists but is switched off counts as not shown.
    static bool shown(const std::string& name) { return engine::GameObject::find(name) != nullptr; }
    static std::string textOf(const std::string& name) {
        engine::GameObject* g = engine::GameObject::find(name);
        // A hidden text gives a marker that shows up in the failure message, where a null pointer
        // would crash the test.
        return g ? g->getComponent<engine::Text>()->text() : "<hidden>";
    }
    void runFor(double seconds) {
        // The small slack absorbs rounding in the summed frame times. 0.7 s is 42 frames; if 42
        // additions came out a hair below 0.7, the loop would otherwise run a 43rd.
        const double until = e.gameTime() + seconds - 1e-9;
        while (e.gameTime() < until) e.frame(kFrame);
    }
    std::string activeScene() { return e.scenes().active().name(); }
};

// Reads the save back from disk, so it shows what was written and not what the manager holds in
// memory. A record that can't be decoded gives a default one, so no empty optional is
// dereferenced.
game::PlayerData_Storage stored() {
    const auto d = game::PlayerData_Storage::fromRecord(engine::nrbf::NrbfReader::read(TempDataDir::read(SaveManager::savePath())));
    return d ? *d : game::PlayerData_Storage{};
}

// Opening the screen shows the first map and first choices, and puts all five into the save
// data whatever was chosen before.
TEST(MapScreen, OpeningShowsMapZeroAndResetsTheRunConfiguration) {
    MenuRig rig;
    SaveManager& s = rig.save();
    // All five start away from zero, so the zeros expected below can only come from a reset.
    s.currentMapIndex = 2;
    s.currentGameModeIndex = 1;
    s.currentConditionIndex = 1;
    s.currentDayTimeIndex = 1;
    s.currentWeatherIndex = 1;
    // Puts the non-zero choices into the file too, so the zeros read from it later prove that
    // opening the screen wrote a save of its own.
    s.Save();
    rig.openMap();

    EXPECT_EQ(rig.map().selectorTexts(), kFirstTexts);
    EXPECT_EQ(MenuRig::textOf("MapName"), content::MapList::standard()[0].mapName);
    EXPECT_EQ(MenuRig::textOf("MapBonus"), "0%");
    // The first map is unlocked in a fresh save, so Play takes the place of Buy and the price.
    EXPECT_TRUE(rig.map().playShown());
    EXPECT_FALSE(MenuRig::shown("BuyMapButton"));
    EXPECT_FALSE(MenuRig::shown("MapPrice"));
    for (int SaveManager::*field : {&SaveManager::currentMapIndex, &SaveManager::currentGameModeIndex,
                                    &SaveManager::currentConditionIndex, &SaveManager::currentDayTimeIndex,
                                    &SaveManager::currentWeatherIndex})
        EXPECT_EQ(s.*field, 0);
    const game::PlayerData_Storage file = stored();
    EXPECT_EQ(file.currentMapIndex, 0);
    EXPECT_EQ(file.currentConditionIndex, 0);
    EXPECT_EQ(file.currentDayTimeIndex, 0);
    EXPECT_EQ(file.currentWeatherIndex, 0);
}

// Every arrow steps its selector with wrap-around and writes the choice into the save data.
TEST(MapScreen, ArrowsStepWrapShowAndSave) {
    // The clicks are button names pressed in order; map and texts are what must show afterwards.
    struct Case {
        const char* name;
        std::vector<std::string> clicks;
        int map;
        Texts texts;
    };
    // With three maps, one step back from 0 gives 2, and three steps on give 0 again. The other
    // selectors have two choices, so either arrow from the first lands on the second.
    const Case cases[] = {
        {"map back from the first wraps to the last", {"MapPrevButton"}, 2, kFirstTexts},
        {"map on from the last wraps to the first", {"MapNextButton", "MapNextButton", "MapNextButton"}, 0, kFirstTexts},
        {"map on once", {"MapNextButton"}, 1, kFirstTexts},
        {"mode on", {"ModeNextButton"}, 0, {"Time Attack", "1 Way", "Day", "Sunny"}},
        {"mode twice the same way is back at the first", {"ModeNextButton", "ModeNextButton"}, 0, kFirstTexts},
        {"mode back from the first wraps", {"ModePrevButton"}, 0, {"Time Attack", "1 Way", "Day", "Sunny"}},
        {"condition on", {"ConditionNextButton"}, 0, {"Endless", "2 Way", "Day", "Sunny"}},
        {"condition back", {"ConditionPrevButton"}, 0, {"Endless", "2 Way", "Day", "Sunny"}},
        {"day time on", {"DayTimeNextButton"}, 0, {"Endless", "1 Way", "Night", "Sunny"}},
        {"day time back and on", {"DayTimePrevButton", "DayTimeNextButton"}, 0, kFirstTexts},
        {"weather on", {"WeatherNextButton"}, 0, {"Endless", "1 Way", "Day", "Rainy"}},
        {"weather back", {"WeatherPrevButton"}, 0, {"Endless", "1 Way", "Day", "Rainy"}},
        {"all four on", {"ModeNextButton", "ConditionNextButton", "DayTimeNextButton", "WeatherNextButton"}, 0,
         {"Time Attack", "2 Way", "Night", "Rainy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so no choice or save carries over from the one before.
        MenuRig rig;
        rig.openMap();
        // Stops the whole test if a button is missing or dead, because the later checks would then
        // blame the wrong thing.
        for (const std::string& b : c.clicks) ASSERT_TRUE(MenuRig::press(b)) << b;
        MapDisplay& m = rig.map();
        EXPECT_EQ(m.currentMapIndex, c.map);
        EXPECT_EQ(m.selectorTexts(), c.texts);
        EXPECT_EQ(MenuRig::textOf("MapName"), content::MapList::standard()[static_cast<size_t>(c.map)].mapName);
        const SaveManager& s = rig.save();
        EXPECT_EQ(s.currentMapIndex, c.map);
        // The expected index is worked out from the expected text, for example "Time Attack" means
        // 1, so the table states each choice once.
        EXPECT_EQ(s.currentGameModeIndex, c.texts[0] == "Time Attack" ? 1 : 0);
        EXPECT_EQ(s.currentConditionIndex, c.texts[1] == "2 Way" ? 1 : 0);
        EXPECT_EQ(s.currentDayTimeIndex, c.texts[2] == "Night" ? 1 : 0);
        EXPECT_EQ(s.currentWeatherIndex, c.texts[3] == "Rainy" ? 1 : 0);
        const game::PlayerData_Storage file = stored();
        EXPECT_EQ(file.currentMapIndex, c.map);
        EXPECT_EQ(file.currentWeatherIndex, s.currentWeatherIndex);
    }
}

// A locked map shows its price and Buy; Buy unlocks it only when the money covers the price.
TEST(MapScreen, BuyingNeedsTheWholePrice) {
    struct Case {
        const char* name;
        int steps;  // map arrows on from the first map
        int money;
        bool bought;
        int moneyAfter;
        const char* price;
    };
    // Map 1 costs 5000 and map 2 costs 10000. 4999 is refused and 5000 is accepted and leaves 0,
    // so the comparison must include equality; 25000 less 10000 leaves 15000.
    const Case cases[] = {
        {"map 1 with one short", 1, 4999, false, 4999, "Buy: 5000$"},
        {"map 1 with exactly enough", 1, 5000, true, 0, "Buy: 5000$"},
        {"map 2 with plenty", 2, 25000, true, 15000, "Buy: 10000$"},
        {"map 2 with map 1's price", 2, 5000, false, 5000, "Buy: 10000$"},
        {"map 2 with nothing", 2, 0, false, 0, "Buy: 10000$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        // Changed in memory only. The saves made by opening the screen and stepping carry it to
        // the file, where the refused cases expect to find it unchanged.
        rig.save().money = c.money;
        rig.openMap();
        for (int i = 0; i < c.steps; ++i) MenuRig::press("MapNextButton");
        EXPECT_EQ(MenuRig::textOf("MapPrice"), c.price);
        EXPECT_FALSE(rig.map().playShown());

        // Buy can be pressed even with too little money; the refusal happens in what the press
        // runs, not in the button.
        EXPECT_TRUE(MenuRig::press("BuyMapButton"));
        const SaveManager& s = rig.save();
        EXPECT_EQ(s.money, c.moneyAfter);
        // Stepping starts from map 0, so the number of steps is also the index of the map on
        // screen.
        EXPECT_EQ((*s.mapUnlocked)[static_cast<size_t>(c.steps)], c.bought);
        EXPECT_EQ(rig.map().playShown(), c.bought);
        EXPECT_EQ(MenuRig::shown("BuyMapButton"), !c.bought);
        EXPECT_EQ(MenuRig::shown("MapPrice"), !c.bought);
        if (!c.bought) {
            EXPECT_TRUE(MenuRig::press("BuyMapButton")) << "Buy stays usable";
        }
        // Read after the second press of the refused cases, so it also shows that repeated tries
        // cost nothing.
        const game::PlayerData_Storage file = stored();
        EXPECT_EQ(file.money, c.moneyAfter);
        EXPECT_EQ((*file.mapUnlocked)[static_cast<size_t>(c.steps)], c.bought);
    }
}

// The lower balance never reaches the file without the map it paid for: a save cut off after
// the payment (a crash, a flat battery) still holds the unlock.
TEST(MapScreen, EverySaveWithThePaymentHoldsTheUnlock) {
    MenuRig rig;
    // More than the 5000 that map 1 costs, so the balance before (7000) and after (2000) tell the
    // saves apart.
    rig.save().money = 7000;
    rig.openMap();
    MenuRig::press("MapNextButton");
    // Created after opening and stepping, so only the purchase is recorded. It is destroyed before
    // the rig, which then shuts down without it.
    SaveRecorder recorder;
    ASSERT_TRUE(MenuRig::press("BuyMapButton"));
    // Without this, an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(recorder.saves.empty());
    for (const game::PlayerData_Storage& save : recorder.saves) {
        // A save that still holds the full balance was made before the payment, so it may show the
        // map locked or unlocked.
        if (save.money == 7000) continue;
        EXPECT_EQ(save.money, 2000);
        EXPECT_TRUE((*save.mapUnlocked)[1]) << "a save with the money paid but map 1 still locked";
        EXPECT_EQ(save.currentMapIndex, 1);
    }
}

// The bonus each map shows is the multiplier the results screen applies on that map.
TEST(MapScreen, BonusTextsMatchTheResultsMultipliers) {
    const char* shown[] = {"0%", "20%", "30%"};
    MenuRig rig;
    rig.openMap();
    const auto& maps = content::MapList::standard();
    // The loop and the table of texts both hold three entries, so a different map count must stop
    // the test before any indexing.
    ASSERT_EQ(maps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float multiplier = game::CrashMenuUI::mapMultiplier(i);
        // stoi stops at the percent sign, so "30%" gives 30. Rounding is needed because 1.3f - 1
        // times 100 comes to just under 30, which a plain cast would cut to 29.
        EXPECT_EQ(std::stoi(maps[static_cast<size_t>(i)].mapBonuses), static_cast<int>(std::lround((multiplier - 1.0f) * 100.0f)));
        EXPECT_EQ(MenuRig::textOf("MapBonus"), shown[i]);
        EXPECT_EQ(rig.map().mapSprite->sprite(), maps[static_cast<size_t>(i)].mapSprite);
        // Steps at the end of each pass, so map i is on screen while it is checked. The last press
        // wraps to map 0.
        MenuRig::press("MapNextButton");
    }
}

// Play fades out and then loads the shown map's own scene, whatever the day time.
TEST(MapScreen, PlayLoadsTheShownMapsSceneAfterTheFade) {
    // Negative steps mean presses of the back arrow.
    struct Case {
        const char* name;
        int steps;
        bool night;
        const char* scene;
    };
    const Case cases[] = {
        {"first map", 0, false, "ForestScene"},
        {"second map at night", 1, true, "CityDayScene"},
        {"third map", 2, false, "BeachScene"},
        {"third map by the back arrow, at night", -1, true, "BeachScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        // Play is hidden on a locked map, so all three must be open before the cases can press it.
        rig.save().mapUnlocked = std::vector<bool>{true, true, true};
        rig.openMap();
        for (int i = 0; i < std::abs(c.steps); ++i) MenuRig::press(c.steps > 0 ? "MapNextButton" : "MapPrevButton");
        if (c.night) MenuRig::press("DayTimeNextButton");
        ASSERT_TRUE(MenuRig::press("MapPlayButton"));
        EXPECT_TRUE(rig.map().playStarted());
        EXPECT_EQ(game::UIScreenFading::Instance->fadingDir, 1) << "darkening";
        // The load has to fall between 0.7 and 0.9 s after Play: the menu is still active after 42
        // frames and gone after 54.
        rig.runFor(0.7);
        EXPECT_EQ(rig.activeScene(), "MainMenuScene") << "still fading";
        rig.runFor(0.2);
        EXPECT_EQ(rig.activeScene(), c.scene);
        // The night choice doesn't change the scene name; it reaches the run through the save
        // data, which must survive the load.
        EXPECT_EQ(rig.save().currentDayTimeIndex, c.night ? 1 : 0);
    }
}

// Once Play is pressed the screen ignores its buttons: the run loads the map, the choices and
// the bonus the player saw.
TEST(MapScreen, ButtonsAreDeadOncePlayIsPressed) {
    MenuRig rig;
    // The third map is open so that Play works there, and the second is locked so that stepping
    // onto it would bring up Buy.
    rig.save().mapUnlocked = std::vector<bool>{true, false, true};
    // Far more than the second map costs, so an unchanged balance means the purchase was blocked
    // and not unaffordable.
    rig.save().money = 50000;
    rig.openMap();
    MenuRig::press("MapPrevButton");  // the third map, 30%
    ASSERT_TRUE(MenuRig::press("MapPlayButton"));
    // The press results are ignored on purpose: either the button or its handler may refuse, and
    // only the state afterwards counts.
    for (const char* b : {"MapNextButton", "ModeNextButton", "ConditionNextButton", "DayTimeNextButton",
                          "WeatherNextButton", "MapPlayButton"})
        MenuRig::press(b);
    // Calls the methods directly, so the block must sit in them and not only in the buttons.
    rig.map().MapChanger(1);  // onto the locked second map, where Buy would show
    rig.map().BuyMap();
    const SaveManager& s = rig.save();
    EXPECT_EQ(s.currentMapIndex, 2);
    EXPECT_EQ(rig.map().currentMapIndex, 2);
    EXPECT_EQ(rig.map().selectorTexts(), kFirstTexts);
    // A live arrow would have set its index to 1, so a sum of 0 means that none of the four moved.
    EXPECT_EQ(s.currentGameModeIndex + s.currentConditionIndex + s.currentDayTimeIndex + s.currentWeatherIndex, 0);
    EXPECT_EQ(MenuRig::textOf("MapBonus"), "30%");
    EXPECT_EQ(s.money, 50000);
    EXPECT_FALSE((*s.mapUnlocked)[1]);
    rig.runFor(0.9);
    EXPECT_EQ(rig.activeScene(), "BeachScene");
}

// The help pages: arrows step with wrap-around; back returns to the main menu.
TEST(HowTo, ArrowsWrapAndBackReturns) {
    const auto& pages = content::HowToPages::standard();
    // The bounds also keep the table below valid, since its last case expects page 2 to exist.
    ASSERT_GE(pages.size(), 6u);
    ASSERT_LE(pages.size(), 8u);
    const int last = static_cast<int>(pages.size()) - 1;
    struct Case {
        const char* name;
        std::vector<int> steps;  // -1 previous, +1 next
        int index;
    };
    // The round trip is a vector of as many ones as there are pages; with six pages it visits 1 to
    // 5 and then 0. It needs the round brackets, because braces would make a list of two numbers.
    const Case cases[] = {
        {"opens on the first page", {}, 0},
        {"back from the first is the last", {-1}, last},
        {"on from the last is the first", {-1, 1}, 0},
        {"on through every page comes round", std::vector<int>(pages.size(), 1), 0},
        {"on twice", {1, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        rig.openHowTo();
        for (int step : c.steps) ASSERT_TRUE(MenuRig::press(step > 0 ? "HowToNextButton" : "HowToPrevButton"));
        // Stays valid through Back and the reopening, because the panel is only switched off and
        // on.
        HowToMenuDisplay& d = rig.pages();
        EXPECT_EQ(d.currentTipIndex, c.index);
        const game::HowToMenuSO& page = pages[static_cast<size_t>(c.index)];
        EXPECT_EQ(d.shownTitle(), page.mechanicName);
        EXPECT_EQ(MenuRig::textOf("HowToText"), page.mechanicDescription);
        EXPECT_EQ(d.mechanicImage->sprite(), page.mechanicImage);

        ASSERT_TRUE(MenuRig::press("HowToBackButton"));
        EXPECT_TRUE(rig.mainMenu->activeSelf());
        EXPECT_FALSE(rig.howTo->activeSelf());
        // Reopened, it shows the page last seen.
        rig.openHowTo();
        // Unlike the map screen, which resets on opening, the help keeps its place.
        EXPECT_EQ(d.currentTipIndex, c.index);
    }
}

// One page keeps showing on either arrow; no pages at all shows nothing and reads nothing.
TEST(HowTo, ShortListsStayInside) {
    struct Case {
        const char* name;
        size_t pages;
        std::string title;
    };
    const Case cases[] = {
        {"a single page", 1, content::HowToPages::standard()[0].mechanicName},
        {"no pages", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        HowToMenuDisplay& d = rig.pages();
        // The list is cut before the panel first opens, so even the first page shown comes from
        // the short list.
        d.howToMenuSOList.resize(c.pages);
        rig.openHowTo();
        // With one page each step wraps to the same page. With none there is nothing to wrap
        // around, so the index must stay 0 and the title empty.
        for (const char* b : {"HowToNextButton", "HowToPrevButton", "HowToPrevButton"}) {
            ASSERT_TRUE(MenuRig::press(b));
            EXPECT_EQ(d.currentTipIndex, 0);
            EXPECT_EQ(d.shownTitle(), c.title);
        }
        // A step longer than the list. With one page, taking off a single list length would leave
        // 4, outside the list, so the wrap must hold for steps of this size too.
        d.TipChanger(5);
        EXPECT_EQ(d.currentTipIndex, 0);
    }
}

// Every map and page names a picture that the data folder holds, so no screen shows a blank.
TEST(FrontEndPictures, EveryMapAndPageHasItsPicture) {
    std::vector<std::string> pictures;
    for (const game::MapSO& m : content::MapList::standard()) pictures.push_back(m.mapSprite);
    for (const game::HowToMenuSO& p : content::HowToPages::standard()) pictures.push_back(p.mechanicImage);
    for (const std::string& picture : pictures) {
        SCOPED_TRACE(picture);
        const auto texture = engine::TextureLibrary::find(picture);
        // Has to stop here on a missing picture, because the next line reads through the pointer.
        ASSERT_TRUE(texture);
        // Compares by cross-multiplying, which keeps to whole numbers: 1600 by 900 gives 14400 on
        // both sides.
        EXPECT_EQ(texture->width() * 9, texture->height() * 16) << "drawn into a 16:9 frame";
    }
}

}  // namespace game_front_end_map_test
