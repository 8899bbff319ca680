/*
 * Turns a Scene value into a name and loads the scene by it.
 */
#include "game/flow/SceneLoadManager.h"

#include <array>

#include "engine/core/SceneManager.h"

namespace game {

namespace {
// Indexed by Scene value, so the order must match the enum: ForestScene, 5, picks the sixth entry.
constexpr std::array<std::string_view, 7> kNames{"MainMenuScene", "CityDayScene", "CityNightScene", "SubDayScene",
                                                 "SubNightScene",  "ForestScene",  "BeachScene"};
}  // namespace

std::string_view SceneLoadManager::sceneName(Scene scene) {
    const auto i = static_cast<size_t>(scene);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

void SceneLoadManager::SceneLoad(Scene scene) { engine::SceneManager::loadScene(sceneName(scene)); }

}  // namespace game
