#pragma once

namespace engine {
class GameObject;
}

namespace game {
class AudioControlsMenu;
}

namespace content {

// The sound, window and keys page ("AudioControlsPage") of the options panel: built inactive
// under the panel's root `optionsRoot`, beside the panel's box `optionsBox`, which its BACK
// button returns to. Volume steppers "MasterDownButton"/"MasterUpButton",
// "EffectsDownButton"/"EffectsUpButton", "EngineDownButton"/"EngineUpButton"; switches
// "MuteButton", "FullscreenButton", "VsyncButton"; "WindowSizeDownButton"/"WindowSizeUpButton";
// a button per key slot ("GasKey1Button", "GasKey2Button", "BrakeKey1Button", ...,
// "PauseKey2Button") that asks for a new key; "ResetKeysButton"; "AudioControlsBackButton";
// and the prompt "KeyCapture" with "KeyCaptureCancelButton".
class AudioControlsPanel {
public:
    static game::AudioControlsMenu& build(engine::GameObject& optionsRoot, engine::GameObject& optionsBox);
};

}  // namespace content
