#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/UserSettings.h"

namespace engine {

// The settings file, JSON:
//   {"masterVolume": 1, "effectsVolume": 1, "engineVolume": 1, "muted": false,
//    "fullscreen": false, "windowWidth": 1280, "windowHeight": 720, "vsync": true,
//    "keys": {"gas": ["up", "w"], "brake": ["down", "s"], "left": ["left", "a"],
//             "right": ["right", "d"], "pause": ["escape"]}}
// Reading never fails: a missing file gives the defaults; a file that cannot be read or is not
// a JSON object, a value of the wrong type or out of range, an unknown key name and an unknown
// entry each log a warning naming the file and the entry and leave that value at its default.
class UserSettingsFile {
public:
    static UserSettings read(const std::string& path);
    static UserSettings fromJson(const nlohmann::json& json, const std::string& path);
    static nlohmann::json toJson(const UserSettings& settings);
    // Replaces the file atomically (a temporary file in the same folder, synced, renamed over
    // it), creating the folder if needed. False, with a warning, when it could not: the old
    // file is then untouched.
    static bool write(const std::string& path, const UserSettings& settings);
    // $XDG_CONFIG_HOME/overtake/settings.json, else ~/.config/overtake/settings.json; empty
    // when neither variable is set.
    static std::string defaultPath();
};

}  // namespace engine
