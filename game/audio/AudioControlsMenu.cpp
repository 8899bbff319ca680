/*
 * Runs a settings page for volumes, display options and key bindings. Each edit copies the stored
 * settings, alters the copy and passes it to change(), which hands it to the store and redraws the
 * captions from what the store then holds. Rebinding spans several frames: BeginRebind() starts a
 * key capture, onFrame() polls for the key, and endRebind() closes the capture however it ends.
 */
#include "game/audio/AudioControlsMenu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/UserSettingsStore.h"
#include "engine/input/InputSystem.h"

namespace game {

namespace {

struct WindowSize {
    int width;
    int height;
};
// The sizes the page steps through, all 16:9 like the layout.
constexpr WindowSize kWindowSizes[] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
constexpr int kWindowSizeCount = static_cast<int>(std::size(kWindowSizes));


std::string onOff(bool on) { return on ? "ON" : "OFF"; }

// Rounds to the nearest whole percent, so 0.996 shows as 100% and not 99%.
std::string percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%"; }

// Returns a reference into s, so the caller writes straight into its own copy. Master shares the
// final return, which also covers a value outside the enum.
float& volumeOf(engine::UserSettings& s, AudioControlsMenu::Volume which) {
    switch (which) {
        case AudioControlsMenu::Volume::Effects: return s.effectsVolume;
        case AudioControlsMenu::Volume::Engine: return s.engineVolume;
        case AudioControlsMenu::Volume::Master: break;
    }
    return s.masterVolume;
}

}  // namespace

void AudioControlsMenu::onEnable() {
    // The panel always opens on its own box.
    if (page) page->setActive(false);
    if (optionsBox) optionsBox->setActive(true);
    endRebind();
}

// Hiding the page during a capture would otherwise leave the input system waiting for a key that
// onFrame() no longer collects.
void AudioControlsMenu::onDisable() { endRebind(); }

void AudioControlsMenu::onFrame() {
    if (!rebinding_) return;
    engine::InputSystem& input = engine::InputSystem::current();
    const auto key = input.takeCapturedKey();
    if (!key) return;
    // These two keys cancel the capture and leave the binding as it was, so neither can be bound
    // from this page.
    if (*key != "escape" && *key != "pad b") {
        engine::UserSettings s = engine::UserSettingsStore::current().settings();
        s.keys.bind(rebindAction_, rebindSlot_, *key);
        change(s);
    }
    endRebind();
}

void AudioControlsMenu::Open() {
    if (optionsBox) optionsBox->setActive(false);
    if (page) page->setActive(true);
    Refresh();
}

void AudioControlsMenu::BackButton() {
    endRebind();
    if (page) page->setActive(false);
    if (optionsBox) optionsBox->setActive(true);
}

// Rounding happens in units of the step, which also pulls an odd value onto the grid. With a step
// of 0.1, 0.34 and one step up give round(3.4 + 1) = 4, so 0.4. The clamp stops at 0 and 1 without
// wrapping.
void AudioControlsMenu::StepVolume(Volume which, int steps) {
    engine::UserSettings s = engine::UserSettingsStore::current().settings();
    float& v = volumeOf(s, which);
    // Whole steps, so ten presses down from any value reach exactly 0.
    v = std::clamp(std::round(v / kVolumeStep + static_cast<float>(steps)) * kVolumeStep, 0.0f, 1.0f);
    change(s);
}

void AudioControlsMenu::ToggleMute() {
    engine::UserSettings s = engine::UserSettingsStore::current().settings();
    s.muted = !s.muted;
    change(s);
}

void AudioControlsMenu::ToggleFullscreen() {
    engine::UserSettings s = engine::UserSettingsStore::current().settings();
    s.fullscreen = !s.fullscreen;
    change(s);
}

void AudioControlsMenu::StepWindowSize(int steps) {
    engine::UserSettings s = engine::UserSettingsStore::current().settings();
    // From a size of the list, its neighbour; from any other, the next larger (or smaller) one.
    int at = -1;
    for (int i = 0; i < kWindowSizeCount; ++i)
        if (kWindowSizes[i].width == s.windowWidth && kWindowSizes[i].height == s.windowHeight) at = i;
    int next;
    if (at >= 0) {
        // Wraps at both ends: from the last size, one step up gives (5 % 5 + 5) % 5 = 0, the
        // smallest; from the first, one step down gives (-1 + 5) % 5 = 4, the largest.
        next = ((at + steps) % kWindowSizeCount + kWindowSizeCount) % kWindowSizeCount;
    } else {
        // The fallback when no listed size lies in the wanted direction, which wraps to the other
        // end. Off the list, just the sign of steps counts, not its amount.
        next = steps > 0 ? 0 : kWindowSizeCount - 1;
        // Compares widths alone and needs the table in ascending order. From 1366 wide, a step up
        // stops at 1600x900, the first larger width. A step down runs through the whole table and
        // keeps the last width that is not larger, 1280x720.
        for (int i = 0; i < kWindowSizeCount; ++i) {
            const bool larger = kWindowSizes[i].width > s.windowWidth;
            if (steps > 0 && larger) {
                next = i;
                break;
            }
            if (steps < 0 && !larger) next = i;
        }
    }
    s.windowWidth = kWindowSizes[next].width;
    s.windowHeight = kWindowSizes[next].height;
    change(s);
}

void AudioControlsMenu::ToggleVsync() {
    engine::UserSettings s = engine::UserSettingsStore::current().settings();
    s.vsync = !s.vsync;
    change(s);
}

// Nothing is bound yet: the action and slot are remembered until onFrame() receives a key. A slot
// out of range is ignored before any capture starts.
void AudioControlsMenu::BeginRebind(engine::InputAction action, size_t slot) {
    if (slot >= engine::KeyBindings::kSlots) return;
    rebinding_ = true;
    rebindAction_ = action;
    rebindSlot_ = slot;
    engine::InputSystem::current().beginKeyCapture();
    engine::Text::setTextOf(capturePromptText, std::string("PRESS A KEY FOR ") + actionCaption(action));
    if (capturePrompt) capturePrompt->setActive(true);
}

void AudioControlsMenu::CancelRebind() { endRebind(); }

void AudioControlsMenu::ResetKeys() {
    engine::UserSettings s = engine::UserSettingsStore::current().settings();
    s.keys = engine::KeyBindings{};
    change(s);
}

void AudioControlsMenu::change(const engine::UserSettings& s) {
    engine::UserSettingsStore::current().change(s);
    Refresh();
}

// May be called with no rebind under way, as onEnable() and BackButton() do: the input system's
// capture is ended only if this page had begun one, and the prompt is hidden either way.
void AudioControlsMenu::endRebind() {
    if (rebinding_) engine::InputSystem::current().endKeyCapture();
    rebinding_ = false;
    if (capturePrompt) capturePrompt->setActive(false);
}

// Rewrites every caption from the store, whichever setting changed. The action's enum value is the
// row in keyTexts, so a new action needs a row there as well as a case in actionCaption().
void AudioControlsMenu::Refresh() {
    const engine::UserSettings& s = engine::UserSettingsStore::current().settings();
    engine::Text::setTextOf(masterText, percent(s.masterVolume));
    engine::Text::setTextOf(effectsText, percent(s.effectsVolume));
    engine::Text::setTextOf(engineText, percent(s.engineVolume));
    engine::Text::setTextOf(muteText, "MUTE: " + onOff(s.muted));
    engine::Text::setTextOf(fullscreenText, "FULLSCREEN: " + onOff(s.fullscreen));
    engine::Text::setTextOf(windowSizeText, std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight));
    engine::Text::setTextOf(vsyncText, "VSYNC: " + onOff(s.vsync));
    for (engine::InputAction a : engine::KeyBindings::kAllActions)
        for (size_t slot = 0; slot < engine::KeyBindings::kSlots; ++slot)
            engine::Text::setTextOf(keyTexts[static_cast<size_t>(a)][slot], keyCaption(s.keys.keys(a)[slot]));
}

std::string AudioControlsMenu::keyCaption(const std::string& key) {
    if (key.empty()) return "-";
    std::string caption = key;
    // The unsigned char parameter matters because std::toupper is undefined for negative values,
    // which a plain char can hold.
    std::transform(caption.begin(), caption.end(), caption.begin(), [](unsigned char c) { return std::toupper(c); });
    return caption;
}

const char* AudioControlsMenu::actionCaption(engine::InputAction action) {
    switch (action) {
        case engine::InputAction::Gas: return "GAS";
        case engine::InputAction::Brake: return "BRAKE";
        case engine::InputAction::SteerLeft: return "STEER LEFT";
        case engine::InputAction::SteerRight: return "STEER RIGHT";
        case engine::InputAction::Pause: return "PAUSE";
    }
    return "";
}

}  // namespace game
