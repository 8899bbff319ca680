#pragma once

#include "engine/core/Script.h"
#include "engine/render/Light.h"

namespace game {

// Turns the stored run choices into the driving scene's flags and lighting, once, when the scene
// is created: before any component of the scene starts and reads them.
class GameLevelSettings : public engine::Script {
public:
    static inline GameLevelSettings* Instance = nullptr;

    engine::Light* sceneLight = nullptr;
    bool isEndless = false;
    bool isTimeAttack = false;
    bool isOneWay = false;
    bool isTwoWay = false;
    bool isDay = false;
    bool isNight = false;

    void onCreate() override;

private:
    void applySavedChoices();
};

}  // namespace game
