#pragma once

#include <vector>

#include "engine/core/Script.h"
#include "game/frontend/MapSO.h"

namespace game {

class MapDisplay;

// A plain map stepper: shows the maps one after another on a MapDisplay, without buying,
// saving or touching the buttons.
class MapSOChanger : public engine::Script {
public:
    std::vector<MapSO> mapScriptableObjects;  // scene-set
    MapDisplay* mapDisplay = nullptr;         // scene-set
    int currentMapIndex = 0;
    int currentGameModeIndex = 0;
    int currentConditionIndex = 0;
    int currentDayTimeIndex = 0;
    int currentWeatherIndex = 0;
    std::vector<int> maps{0, 1, 2};
    std::vector<int> gameModes{0, 1};
    std::vector<int> conditions{0, 1};
    std::vector<int> dayTimes{0, 1};
    std::vector<int> weathers{0, 1};

    void onCreate() override;
    void MapChanger(int value);
    void GameModeChanger(int value);
};

}  // namespace game
