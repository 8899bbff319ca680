#include "engine/core/UserSettingsStore.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/UserSettingsFile.h"
#include "engine/input/InputSystem.h"

namespace engine {

UserSettingsStore& UserSettingsStore::current() { return Engine::current().ensureSystem<UserSettingsStore>(); }

void UserSettingsStore::open(const std::string& path) {
    open(path, path.empty() ? UserSettings{} : UserSettingsFile::read(path));
}

void UserSettingsStore::open(const std::string& path, const UserSettings& read) {
    path_ = path;
    settings_ = read;
    apply();
}

void UserSettingsStore::change(const UserSettings& settings) {
    if (settings == settings_) return;
    // The window is only touched when its own settings change, so a volume step does not undo
    // an F11 the player pressed.
    const bool display = settings.fullscreen != settings_.fullscreen || settings.windowWidth != settings_.windowWidth ||
                         settings.windowHeight != settings_.windowHeight || settings.vsync != settings_.vsync;
    settings_ = settings;
    applySoundAndKeys();
    if (display && applyDisplay) applyDisplay(settings_);
    if (!path_.empty()) UserSettingsFile::write(path_, settings_);
}

void UserSettingsStore::apply() const {
    applySoundAndKeys();
    if (applyDisplay) applyDisplay(settings_);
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
