#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/UserSettings.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/Text.h"

namespace game {

// The sound, window and keys page of the options panel. It sits on the panel's root beside the
// panel's own script: Open swaps the panel's box for the page, BackButton swaps them back, and
// every time the panel opens it opens on its box. Each change applies at once and is stored
// through the engine's UserSettingsStore.
//
// Rebinding: BeginRebind shows the "press a key" prompt and captures the next key press;
// Escape, the pad's B or CancelRebind leave the binding as it was. A key already bound to
// another action swaps places with the slot's old key.
class AudioControlsMenu : public engine::Script {
public:
    enum class Volume { Master, Effects, Engine };
    static constexpr float kVolumeStep = 0.1f;

    // Scene-set.
    engine::GameObject* optionsBox = nullptr;  // the panel's own content, hidden while the page shows
    engine::GameObject* page = nullptr;
    engine::GameObject* capturePrompt = nullptr;  // shown while a key is captured
    engine::Text* capturePromptText = nullptr;
    engine::Text* masterText = nullptr;
    engine::Text* effectsText = nullptr;
    engine::Text* engineText = nullptr;
    engine::Text* muteText = nullptr;
    engine::Text* fullscreenText = nullptr;
    engine::Text* windowSizeText = nullptr;
    engine::Text* vsyncText = nullptr;
    std::array<std::array<engine::Text*, engine::KeyBindings::kSlots>, engine::KeyBindings::kActions> keyTexts{};

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    void Open();
    void BackButton();
    void StepVolume(Volume which, int steps);
    void ToggleMute();
    void ToggleFullscreen();
    void StepWindowSize(int steps);
    void ToggleVsync();
    void BeginRebind(engine::InputAction action, size_t slot);
    void CancelRebind();
    void ResetKeys();

    // What the page shows, kept in step with the settings.
    void Refresh();
    static std::string keyCaption(const std::string& key);
    static const char* actionCaption(engine::InputAction action);

private:
    void change(const engine::UserSettings& s);
    void endRebind();

    bool rebinding_ = false;
    engine::InputAction rebindAction_ = engine::InputAction::Gas;
    size_t rebindSlot_ = 0;
};

}  // namespace game
