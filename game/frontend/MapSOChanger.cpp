/*
 * Steps through the list of maps and hands the current one to the display; the step of 0 at
 * creation shows the starting map without moving.
 */
#include "game/frontend/MapSOChanger.h"

#include "game/frontend/MapDisplay.h"
#include "game/frontend/SelectorIndex.h"

namespace game {

void MapSOChanger::onCreate() { MapChanger(0); }

void MapSOChanger::MapChanger(int value) {
    if (!SelectorIndex::step(currentMapIndex, value, mapScriptableObjects.size())) return;
    if (mapDisplay) mapDisplay->DisplayMap(mapScriptableObjects[static_cast<size_t>(currentMapIndex)]);
}

void MapSOChanger::GameModeChanger(int value) { SelectorIndex::step(currentGameModeIndex, value, gameModes.size()); }

}  // namespace game
