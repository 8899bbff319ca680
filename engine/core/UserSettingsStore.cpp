/*
 * Holds the settings in use and pushes them to sound, input and, through the applyDisplay
 * callback, the window. open loads and applies everything; change applies a new set and saves it.
 * The callback has to be set before open for the window to get the loaded values.
 */
#include "engine/core/UserSettingsStore.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/UserSettingsFile.h"
#include "engine/input/InputSystem.h"

namespace engine {

UserSettingsStore& UserSettingsStore::current() { return Engine::current().ensureSystem<UserSettingsStore>(); }

void UserSettingsStore::open(const std::string& path) {
    // An empty path means no file: the defaults are used, and change skips saving.
    open(path, path.empty() ? UserSettings{} : UserSettingsFile::read(path));
}

void UserSettingsStore::open(const std::string& path, const UserSettings& read) {
    path_ = path;
    settings_ = read;
    apply();
}

void UserSettingsStore::change(const UserSettings& settings) {
    if (settings == settings_) return;
    // The window is only touched for those of its own settings that change, so neither a volume
    // step nor a vsync switch undoes an F11 the player pressed.
    DisplayChange display;
    // Compared before settings_ is overwritten below; afterwards no difference would be left to
    // find.
    display.size = settings.windowWidth != settings_.windowWidth || settings.windowHeight != settings_.windowHeight;
    display.fullscreen = settings.fullscreen != settings_.fullscreen;
    display.vsync = settings.vsync != settings_.vsync;
    settings_ = settings;
    applySoundAndKeys();
    if ((display.size || display.fullscreen || display.vsync) && applyDisplay) applyDisplay(settings_, display);
    // Saved last, so the new settings are already in effect even if the write fails.
    if (!path_.empty()) UserSettingsFile::write(path_, settings_);
}

void UserSettingsStore::apply() const {
    applySoundAndKeys();
    if (applyDisplay) applyDisplay(settings_, DisplayChange{});
}

void UserSettingsStore::applySoundAndKeys() const {
    AudioSystem& audio = AudioSystem::current();
    audio.setMasterVolume(settings_.masterVolume);
    audio.setBusVolume(AudioBus::Effects, settings_.effectsVolume);
    audio.setBusVolume(AudioBus::Engine, settings_.engineVolume);
    audio.setMuted(settings_.muted);
    InputSystem::current().setKeyBindings(settings_.keys);
}

}  // namespace engine
