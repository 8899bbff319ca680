#pragma once

#include "engine/input/KeyBindings.h"

namespace engine {

// The player's choices of this machine that are not progress: sound, the window and the keys.
// They live in their own file (see UserSettingsFile), apart from the save data.
struct UserSettings {
    static constexpr int kMinWindowSide = 320;
    static constexpr int kMaxWindowSide = 8192;

    float masterVolume = 1.0f;   // 0..1
    float effectsVolume = 1.0f;  // 0..1
    float engineVolume = 1.0f;   // 0..1
    bool muted = false;
    bool fullscreen = false;
    int windowWidth = 1280;      // kMinWindowSide..kMaxWindowSide
    int windowHeight = 720;
    bool vsync = true;
    KeyBindings keys;

    bool operator==(const UserSettings&) const = default;
};

}  // namespace engine
