#include "engine/core/UserSettingsStore.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/UserSettingsFile.h"
#include "engine/input/InputSystem.h"

namespace engine {

UserSettingsStore& UserSettingsStore::current() { return Engine::current().ensureSystem<UserSettingsStore>(); }

void UserSettingsStore::open(const std::string& path) {
    path_ = path;
    settings_ = path.empty() ? UserSettings{} : UserSettingsFile::read(path);
    apply();
}

void UserSettingsStore::change(const UserSettings& settings) {
    if (settings == settings_) return;
    settings_ = settings;
    apply();
    if (!path_.empty()) UserSettingsFile::write(path_, settings_);
}

void UserSettingsStore::apply() const {
    AudioSystem& audio = AudioSystem::current();
    audio.setMasterVolume(settings_.masterVolume);
    audio.setBusVolume(AudioBus::Effects, settings_.effectsVolume);
    audio.setBusVolume(AudioBus::Engine, settings_.engineVolume);
    audio.setMuted(settings_.muted);
    InputSystem::current().setKeyBindings(settings_.keys);
    if (applyDisplay) applyDisplay(settings_);
}

}  // namespace engine
