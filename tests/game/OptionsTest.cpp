// Graphics options: the bloom and vignette switches of both options panels, their labels, the
// volume's overrides and the save data.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Bloom.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Vignette.h"
#include "engine/render/VolumeProfile.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/ui/Text.h"
#include "game/GameExecutionOrder.h"
#include "game/frontend/MainMenuOptions.h"
#include "game/frontend/OptionsMenu.h"
#include "game/persistence/PlayerData_Storage.h"
#include "game/persistence/SaveManager.h"
#include "support/TempDataDir.h"

namespace game_options_test {

using game::OptionsMenuMaster;
using game::SaveManager;
using testsupport::TempDataDir;

// What the scene offers the panel to work on. EmptyProfile and None differ for the lookup, since
// one has a volume to find and the other has none, yet a switch must behave the same in both, so a
// single test runs them side by side.
enum class Volume { Authored, EmptyProfile, None };
enum class Panel { PauseMenu, MainMenu };

// A scene with the save data, a volume whose profile has bloom and vignette authored off, a menu
// to go back to, and one options panel with its two labels, started.
struct OptionsRig {
    // Owns the scene and everything in it. The raw pointers below point at objects of this engine,
    // so they are good only as long as the rig lives.
    engine::Engine e;
    std::shared_ptr<engine::VolumeProfile> profile = std::make_shared<engine::VolumeProfile>();
    SaveManager* save = nullptr;
    OptionsMenuMaster* panel = nullptr;
    engine::GameObject* previous = nullptr;

    // An empty saved callback leaves the manager at the defaults and writes no file; a given one
    // sets fields on the manager, which then go through the file.
    explicit OptionsRig(Volume volume, Panel kind = Panel::PauseMenu,
                        const std::function<void(SaveManager&)>& saved = {}) {
        game::GameExecutionOrder::install();
        if (volume == Volume::Authored) {
            // Both overrides start switched off, so a flag that reads true later can only have
            // been set through the panel.
            profile->add<engine::Bloom>().active = false;
            profile->add<engine::Vignette>().active = false;
        }
        engine::Scene& s = e.scenes().active();
        // Components added from here to endConstruction are not woken yet. The labels and
        // previousMenu can therefore be assigned after addComponent and still be in place when the
        // panel wakes.
        e.beginConstruction();
        save = &s.createObject("SaveManager").addComponent<SaveManager>();
        if (volume != Volume::None) s.createObject("PostProcess").addComponent<engine::PostProcessVolume>(profile);
        previous = &s.createObject("PauseMenu");
        // Hidden from the start, so the test of BackButton can see it being shown.
        previous->setActive(false);
        auto& obj = s.createObject("OptionsMenuUI");
        // The cast gives both branches the common type OptionsMenuMaster*; the other pointer then
        // converts to it.
        panel = kind == Panel::MainMenu ? static_cast<OptionsMenuMaster*>(&obj.addComponent<game::MainMenuOptions>())
                                        : &obj.addComponent<game::OptionsMenu>();
        panel->bloomOnOffText = &s.createObject("BloomText", &obj).addComponent<engine::Text>();
        panel->vignetteOnOffText = &s.createObject("VignetteText", &obj).addComponent<engine::Text>();
        panel->previousMenu = previous;
        e.endConstruction();
        if (saved) {
            // The save file from an earlier start, read when the manager was created.
            saved(*save);
            // Saving and loading again sends the values through the real file, so the panel starts
            // from what Load leaves and not merely from what the callback wrote.
            save->Save();
            save->Load();
        }
        // The panel starts in this frame and takes its state from the manager, which is why the
        // save data has to be ready before it.
        e.frame(1.0 / 60.0);
    }
};

// The two switches, told apart only by their names, texts, fields and overrides.
struct Switch {
    // Pointers to members let one test body run for either switch: rig.panel->*sw.index reads
    // whichever index the row names.
    const char* name;
    void (OptionsMenuMaster::*configure)(int);
    int OptionsMenuMaster::*index;
    engine::Text* OptionsMenuMaster::*label;
    // This is the value in the manager's memory, while stored below is the same value in the
    // file's record. The tests check both.
    int SaveManager::*saved;
    int game::PlayerData_Storage::*stored;
    std::function<engine::VolumeComponent*(engine::VolumeProfile&)> effect;
    const char* offText;
    const char* onText;
};
const Switch kSwitches[] = {
    {"bloom", &OptionsMenuMaster::ConfigureBloom, &OptionsMenuMaster::currentBloomIndex,
     &OptionsMenuMaster::bloomOnOffText, &SaveManager::bloom, &game::PlayerData_Storage::bloom,
     [](engine::VolumeProfile& p) -> engine::VolumeComponent* { return p.get<engine::Bloom>(); }, "Bloom: Off",
     "Bloom: On"},
    {"vignette", &OptionsMenuMaster::ConfigureVignette, &OptionsMenuMaster::currentVignetteIndex,
     &OptionsMenuMaster::vignetteOnOffText, &SaveManager::vignette, &game::PlayerData_Storage::vignette,
     [](engine::VolumeProfile& p) -> engine::VolumeComponent* { return p.get<engine::Vignette>(); }, "Vinette: Off",
     "Vignette: On"},
};

// Reads the file afresh instead of asking the manager, so a match proves that Save ran. Bytes that
// are no save record give -1, which none of the tests expects.
int storedInFile(int game::PlayerData_Storage::*field) {
    const auto bytes = TempDataDir::read(SaveManager::savePath());
    const auto d = game::PlayerData_Storage::fromRecord(engine::nrbf::NrbfReader::read(bytes));
    return d ? (*d).*field : -1;
}

// Each switch from a saved state through a row of presses, on both panels.
TEST(Options, SwitchesStepWrapLabelSwitchTheEffectAndSave) {
    // The index, the label and the effect have separate expectations because they can disagree: a
    // switch saved as on shows its label at start, but the override waits for a press.
    struct Case {
        const char* name;
        int saved;
        std::vector<int> steps;
        int index;
        bool on;       // the label's state
        bool active;   // the override's flag
    };
    // The index stays within 0 and 1 here: 1 + 1 = 2 wraps to 0, and 0 - 1 = -1 wraps to 1.
    const Case cases[] = {
        {"fresh save: both read Off, effects as authored", 0, {}, 0, false, false},
        {"+1 from 0 switches on", 0, {1}, 1, true, true},
        {"a second press switches off", 0, {1, 1}, 0, false, false},
        {"-1 from 0 wraps to on", 0, {-1}, 1, true, true},
        {"+1 from on wraps to off", 1, {1}, 0, false, false},
        {"saved on: the label says so, the effect stays as authored", 1, {}, 1, true, false},
        {"a step of 0 shows the current state and applies it", 1, {0}, 1, true, true},
    };
    for (const Panel kind : {Panel::PauseMenu, Panel::MainMenu})
        for (const Switch& sw : kSwitches)
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(sw.name) + (kind == Panel::MainMenu ? " (main menu): " : ": ") + c.name);
                // Declared before the rig, so the folder exists when the rig saves and is removed
                // only after the rig is gone.
                TempDataDir dir;
                OptionsRig rig(Volume::Authored, kind, [&](SaveManager& s) { s.*sw.saved = c.saved; });
                // The parentheses are needed because ->* binds more loosely than the call.
                for (int step : c.steps) (rig.panel->*sw.configure)(step);
                EXPECT_EQ(rig.panel->*sw.index, c.index);
                EXPECT_EQ((rig.panel->*sw.label)->text(), c.on ? sw.onText : sw.offText);
                EXPECT_EQ(sw.effect(*rig.profile)->active, c.active);
                EXPECT_EQ(rig.save->*sw.saved, c.index);
                EXPECT_EQ(storedInFile(sw.stored), c.index) << "the save file holds the switch";
                EXPECT_EQ(OptionsMenuMaster::Instance, rig.panel);
                // The rig never assigns globalVolume, so the panel must have found the volume
                // itself.
                EXPECT_EQ(rig.panel->globalVolume, engine::PostProcessVolume::first());
            }
}

// Without a volume, or with a profile lacking the overrides, a switch only counts and saves: the
// index is stored unwrapped and the label keeps what it showed.
TEST(Options, WithoutTheEffectOnlyTheIndexAndTheSaveChange) {
    for (const Volume volume : {Volume::None, Volume::EmptyProfile})
        for (const Switch& sw : kSwitches) {
            SCOPED_TRACE(std::string(sw.name) + (volume == Volume::None ? ", no volume" : ", empty profile"));
            TempDataDir dir;
            OptionsRig rig(volume);
            EXPECT_EQ(rig.panel->globalBloom, nullptr);
            EXPECT_EQ(rig.panel->globalVignette, nullptr);
            EXPECT_EQ(rig.panel->colorAdjustments, nullptr);
            (rig.panel->*sw.configure)(1);
            (rig.panel->*sw.configure)(1);
            // Two presses from 0 give 2. With wrapping this would read 0 again, so the number
            // tells the two behaviours apart.
            EXPECT_EQ(rig.panel->*sw.index, 2);
            EXPECT_EQ(rig.save->*sw.saved, 2);
            EXPECT_EQ(storedInFile(sw.stored), 2);
            EXPECT_EQ((rig.panel->*sw.label)->text(), sw.offText);
        }
}

TEST(Options, BackShowsThePreviousMenuAndHidesThePanel) {
    TempDataDir dir;
    OptionsRig rig(Volume::Authored);
    rig.panel->BackButton();
    EXPECT_TRUE(rig.previous->activeSelf());
    EXPECT_FALSE(rig.panel->gameObject().activeSelf());
}

}  // namespace game_options_test
