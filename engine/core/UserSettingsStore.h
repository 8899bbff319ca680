#pragma once

#include <functional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/UserSettings.h"

namespace engine {

// The settings in force: applied to the sound, the keys and (through a hook the window's owner
// sets) the window, and written to their file on every change when there is one. Without a
// file (sim, shot, tests) they start as the defaults and changes stay in memory, so those runs
// never depend on, or touch, a player's settings. Reached with UserSettingsStore::current().
class UserSettingsStore : public EngineSystem {
public:
    static UserSettingsStore& current();  // ensureSystem on the current engine

    // Reads the file (see UserSettingsFile) and applies what it holds; later changes go there.
    void open(const std::string& path);
    // The same with the file's settings read already (the window is made from them first).
    void open(const std::string& path, const UserSettings& read);
    const std::string& path() const { return path_; }
    const UserSettings& settings() const { return settings_; }
    // Applies the settings at once (the display hook only when fullscreen, size or vsync
    // changed, told which) and writes the file.
    void change(const UserSettings& settings);
    // Puts the settings into the audio system, the input system and the display hook.
    void apply() const;

    // Which of the window's settings a change touches: the window follows only those, so that a
    // vsync switch neither undoes an F11 nor puts back the size the player dragged the window to.
    struct DisplayChange {
        bool size = true, fullscreen = true, vsync = true;
    };
    // The window's part (fullscreen, size, vsync); set by whoever owns the window.
    std::function<void(const UserSettings&, DisplayChange)> applyDisplay;

private:
    void applySoundAndKeys() const;

    std::string path_;
    UserSettings settings_;
};

}  // namespace engine
