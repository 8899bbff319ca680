#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MapSO.h"

namespace game {

// The map screen: shows one map at a time (name, description, picture, score bonus), buys a
// locked one, and runs the four selectors of the run configuration (game mode, road condition,
// day time, weather). Every selection goes into the save data at once, which is how the driving
// scene learns it; Play, shown for an unlocked map, fades out and loads the map's scene.
class MapDisplay : public engine::Script {
public:
    std::vector<MapSO> mapScriptableObjects;  // scene-set; index = map index
    MapDisplay* mapDisplay = nullptr;         // scene-set; the one whose labels show the map (normally this)
    int currentMapIndex = 0;
    engine::Text* mapName = nullptr;
    engine::Text* mapDescription = nullptr;
    engine::Text* mapBonus = nullptr;
    engine::Image* mapSprite = nullptr;
    engine::Button* playBtn = nullptr;
    engine::Text* mapPrice = nullptr;
    engine::Button* buyBtn = nullptr;
    std::vector<int> mapPrices{0, 5000, 10000};
    int currentGameModeIndex = 0;
    engine::Text* gameModeTxt = nullptr;
    int currentConditionIndex = 0;
    engine::Text* gameConditionModeTxt = nullptr;
    int currentDayTimeIndex = 0;
    engine::Text* gameDayTimeModeTxt = nullptr;
    int currentWeatherIndex = 0;
    engine::Text* gameWeatherModeTxt = nullptr;

    // Opening the screen shows its own indices and writes all five into the save data.
    void onCreate() override;

    void MapChanger(int value);
    void GameModeChanger(int value);
    void GameConditionsChanger(int value);
    void GameDayTimeChanger(int value);
    void GameWatherChanger(int value);
    void BuyMap();
    void DisplayMap(const MapSO& _mapSO);
    void UpdateUI();

    // True from the press of Play that started the fade: from then on the screen ignores every
    // button, so the run loads with the map, price and bonus the player last saw.
    bool playStarted() const { return playStarted_; }
    // The four selector labels (mode, condition, day time, weather) as shown; empty when unset.
    std::array<std::string, 4> selectorTexts() const;
    bool playShown() const;

private:
    struct Selector;
    static const Selector kSelectors[4];
    void stepSelector(const Selector& s, int value);
    void startPlay(int32_t sceneIndex);
    bool mapUnlockedAt(int index) const;

    std::vector<int> maps{0, 1, 2};
    std::vector<int> gameModes{0, 1};
    std::vector<int> conditions{0, 1};
    std::vector<int> dayTimes{0, 1};
    std::vector<int> weathers{0, 1};
    bool playStarted_ = false;
};

}  // namespace game
