/*
 * Keeps the chosen map and four run settings on screen and in the save data. MapChanger steps the
 * map index, has DisplayMap fill the labels and wire Play, and lets UpdateUI show either Buy or
 * Play. The four setting changers share stepSelector, which reads one row of kSelectors for each.
 * startPlay sets playStarted_ before it starts the fade, and from then on the changers, BuyMap and
 * startPlay itself return at once.
 */
#include "game/frontend/MapDisplay.h"

#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/flow/UIScreenFading.h"
#include "game/frontend/SelectorIndex.h"
#include "game/hud/Balance.h"
#include "game/persistence/SaveManager.h"

namespace game {

// One selector of the run configuration: its index, its entries, its label, the texts of
// entries 0 and 1, and the save-data field it fills.
struct MapDisplay::Selector {
    // These are pointers to members, not to data: `this->*s.index` picks the field on the object
    // at hand, so one static table serves any MapDisplay.
    int MapDisplay::*index;
    std::vector<int> MapDisplay::*entries;
    engine::Text* MapDisplay::*label;
    std::string_view first;
    std::string_view second;
    int SaveManager::*saved;
};

// The row order is fixed: the changers pick their rows by number, and selectorTexts returns the
// labels in the same order.
const MapDisplay::Selector MapDisplay::kSelectors[4] = {
    {&MapDisplay::currentGameModeIndex, &MapDisplay::gameModes, &MapDisplay::gameModeTxt, "Endless", "Time Attack",
     &SaveManager::currentGameModeIndex},
    {&MapDisplay::currentConditionIndex, &MapDisplay::conditions, &MapDisplay::gameConditionModeTxt, "1 Way", "2 Way",
     &SaveManager::currentConditionIndex},
    {&MapDisplay::currentDayTimeIndex, &MapDisplay::dayTimes, &MapDisplay::gameDayTimeModeTxt, "Day", "Night",
     &SaveManager::currentDayTimeIndex},
    {&MapDisplay::currentWeatherIndex, &MapDisplay::weathers, &MapDisplay::gameWeatherModeTxt, "Sunny", "Rainy",
     &SaveManager::currentWeatherIndex},
};

namespace {

// Returns null when there is no save data, after logging what is lost, so callers must test the
// result.
SaveManager* saveData(const char* what) {
    SaveManager* save = SaveManager::Instance;
    if (!save) engine::Debug::logError(std::string("MapDisplay: no SaveManager; ") + what);
    return save;
}

void show(engine::Component* widget, bool on) {
    if (widget) widget->gameObject().setActive(on);
}

}  // namespace

void MapDisplay::onCreate() {
    // A step of 0 leaves the index where it is but still runs the display and save code behind it.
    MapChanger(0);
    GameModeChanger(0);
    GameConditionsChanger(0);
    GameDayTimeChanger(0);
    GameWatherChanger(0);
}

void MapDisplay::MapChanger(int value) {
    if (playStarted_) return;
    if (!SelectorIndex::step(currentMapIndex, value, mapScriptableObjects.size())) {
        engine::Debug::logError("MapDisplay: no maps to show");
        return;
    }
    // Labels and the Play listener are set on mapDisplay, while UpdateUI shows and hides this
    // object's own buttons.
    if (mapDisplay) mapDisplay->DisplayMap(mapScriptableObjects[static_cast<size_t>(currentMapIndex)]);
    UpdateUI();
    if (SaveManager* save = saveData("the map is not remembered")) {
        save->choose(&SaveManager::currentMapIndex, currentMapIndex);
        save->Save();
    }
}

void MapDisplay::GameModeChanger(int value) { stepSelector(kSelectors[0], value); }
void MapDisplay::GameConditionsChanger(int value) { stepSelector(kSelectors[1], value); }
void MapDisplay::GameDayTimeChanger(int value) { stepSelector(kSelectors[2], value); }
void MapDisplay::GameWatherChanger(int value) { stepSelector(kSelectors[3], value); }

void MapDisplay::stepSelector(const Selector& s, int value) {
    if (playStarted_) return;
    int& index = this->*s.index;
    const std::vector<int>& entries = this->*s.entries;
    // A failed step ends here, before entries[0] is read, and leaves the label and the save data
    // alone.
    if (!SelectorIndex::step(index, value, entries.size())) return;
    if (engine::Text* label = this->*s.label) {
        // The index is compared with the entry values, not with their positions. With day-time
        // entries 0 and 1, index 1 equals entries[1] and shows "Night"; an index equal to neither
        // leaves the label as it was.
        if (index == entries[0]) label->setText(s.first);
        else if (entries.size() > 1 && index == entries[1]) label->setText(s.second);
    }
    if (SaveManager* save = saveData("the choice is not remembered")) {
        save->choose(s.saved, index);
        save->Save();
    }
}

void MapDisplay::DisplayMap(const MapSO& _mapSO) {
    if (mapName) mapName->setText(_mapSO.mapName);
    if (mapDescription) mapDescription->setText(_mapSO.mapDecription);
    if (mapSprite) mapSprite->setSprite(_mapSO.mapSprite);
    // The bonus is joined as text, so "20" shows as "20%".
    if (mapBonus) mapBonus->setText(_mapSO.mapBonuses + "%");
    if (!playBtn) return;
    // Play always starts the map displayed last.
    playBtn->onClick.removeAllListeners();
    // The listener holds its own copy of the scene index, so Play depends neither on _mapSO
    // staying alive nor on currentMapIndex at the time of the click.
    const int32_t sceneIndex = _mapSO.mapIndex;
    playBtn->onClick.addListener([this, sceneIndex] { startPlay(sceneIndex); }, this);
}

void MapDisplay::startPlay(int32_t sceneIndex) {
    if (playStarted_) return;
    UIScreenFading* fader = UIScreenFading::Instance;
    if (!fader) {
        engine::Debug::logError("MapDisplay: no UIScreenFading; Play does nothing");
        return;
    }
    // A map naming no scene would leave the screen dead for nothing; the fader refuses it too.
    if (!engine::Engine::current().scenes().hasScene(sceneIndex)) {
        engine::Debug::logError("MapDisplay: no scene with build index " + std::to_string(sceneIndex));
        return;
    }
    // Set only once both checks have passed, so a refused press leaves the screen usable, and
    // before the routine starts, so a second press cannot start another load.
    playStarted_ = true;
    startRoutine(fader->ScreenFade(sceneIndex));
}

// Missing save data, missing flags and an index outside the flags all count as locked.
bool MapDisplay::mapUnlockedAt(int index) const {
    const SaveManager* save = SaveManager::Instance;
    if (!save || !save->mapUnlocked || index < 0) return false;
    const std::vector<bool>& unlocked = *save->mapUnlocked;
    return static_cast<size_t>(index) < unlocked.size() && unlocked[static_cast<size_t>(index)];
}

void MapDisplay::UpdateUI() {
    if (mapUnlockedAt(currentMapIndex)) {
        show(mapPrice, false);
        show(buyBtn, false);
        show(playBtn, true);
    } else {
        show(mapPrice, true);
        if (mapPrice && currentMapIndex >= 0 && static_cast<size_t>(currentMapIndex) < mapPrices.size())
            mapPrice->setText("Buy: " + std::to_string(mapPrices[static_cast<size_t>(currentMapIndex)]) + "$");
        show(buyBtn, true);
        show(playBtn, false);
    }
    if (SaveManager* save = SaveManager::Instance) save->Save();
}

void MapDisplay::BuyMap() {
    if (playStarted_) return;
    // A map without a price entry cannot be bought: with the three default prices, index 3 stops
    // here.
    if (currentMapIndex < 0 || static_cast<size_t>(currentMapIndex) >= mapPrices.size()) return;
    SaveManager* save = saveData("nothing is bought");
    if (!save) return;
    const int price = mapPrices[static_cast<size_t>(currentMapIndex)];
    // Money equal to the price is enough: 5000 buys a map priced at 5000.
    if (save->money < price) return;
    Balance* balance = Balance::Instance;
    // Tested before the flags are touched, so without a Balance the map stays locked and no money
    // moves.
    if (!balance) {
        engine::Debug::logError("MapDisplay: no Balance; nothing is bought");
        return;
    }
    // The unlock goes in before the money comes out: Withdraw saves, so the file never holds the
    // lower balance without the map it paid for.
    if (!save->mapUnlocked) save->mapUnlocked = SaveManager::defaultUnlocks(SaveManager::kMapCount);
    std::vector<bool>& unlocked = *save->mapUnlocked;
    // Added flags are false: with one flag and index 2 the list grows to three, and map 1 stays
    // locked.
    if (unlocked.size() <= static_cast<size_t>(currentMapIndex)) unlocked.resize(static_cast<size_t>(currentMapIndex) + 1);
    unlocked[static_cast<size_t>(currentMapIndex)] = true;
    // Chosen before Withdraw, so the save made there already carries the bought map as the current
    // one.
    save->choose(&SaveManager::currentMapIndex, currentMapIndex);
    balance->Withdraw(price);
    // The flag is now true, so this swaps the price and Buy for Play.
    UpdateUI();
}

std::array<std::string, 4> MapDisplay::selectorTexts() const {
    std::array<std::string, 4> out;
    for (size_t i = 0; i < out.size(); ++i)
        if (const engine::Text* label = this->*kSelectors[i].label) out[i] = label->text();
    return out;
}

// Reads the button's own active flag, so Play can count as shown while a parent panel is hidden.
bool MapDisplay::playShown() const { return playBtn && playBtn->gameObject().activeSelf(); }

}  // namespace game
