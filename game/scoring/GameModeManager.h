#pragma once

#include <cstdint>

#include "engine/core/Script.h"

namespace game {

// The choices that configure a run, as the save data stores them (plain integers).
class GameModeManager : public engine::Script {
public:
    enum class GameMode : int32_t { Endless = 0, TimeAttack = 1, Battle = 2 };
    enum class Condition : int32_t { OneWay = 0, TwoWay = 1 };
    enum class DayTime : int32_t { Day = 0, Night = 1 };
    enum class Map : int32_t { Forest = 0, City = 1, Beach = 2 };
    enum class Weather : int32_t { Sunny = 0, Rainy = 1 };

    GameMode gameMode = GameMode::Endless;
    Condition condition = Condition::OneWay;
    Weather weather = Weather::Sunny;
    DayTime dayTime = DayTime::Day;
    Map map = Map::Forest;

    // Read-only for everyone else; set when the component is created.
    static GameModeManager* Instance() { return instance_; }

    void onCreate() override { bindInstance(instance_); }

private:
    static inline GameModeManager* instance_ = nullptr;
};

}  // namespace game
