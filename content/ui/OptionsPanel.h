#pragma once

namespace engine {
class GameObject;
}

namespace game {
class OptionsMenuMaster;
}

namespace content {

// The graphics options panel ("OptionsMenuUI"): a full-screen layer under `parent` with the
// switches "BloomButton" and "VignetteButton" (each steps its switch by +1 and shows its state
// on its caption), "AudioControlsButton" (the sound, window and keys page, see
// AudioControlsPanel) and "BackButton", which returns to `previousMenu`. Built inactive: it is
// created and reads the save data the first time it opens.
class OptionsPanel {
public:
    enum class Kind { PauseMenu, MainMenu };
    static game::OptionsMenuMaster& build(engine::GameObject& parent, Kind kind, engine::GameObject* previousMenu);
};

}  // namespace content
