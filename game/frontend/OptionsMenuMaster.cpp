/*
 * Runs the bloom and vignette switches through one shared path. bloomSwitch and vignetteSwitch
 * bundle references to a switch's index, states, effect, label and saved field, and step or
 * showSaved works on that bundle. A press moves the index, sets effect and label, then saves;
 * showing the start values only reads the save.
 */
#include "game/frontend/OptionsMenuMaster.h"

#include <string>

#include "game/persistence/SaveManager.h"

namespace game {

namespace {
constexpr std::string_view kBloomOff = "Bloom: Off";
constexpr std::string_view kBloomOn = "Bloom: On";
// The vignette's "off" text is spelt this way on purpose: it is the label players know.
constexpr std::string_view kVignetteOff = "Vinette: Off";
constexpr std::string_view kVignetteOn = "Vignette: On";

}  // namespace

void OptionsMenuMaster::onCreate() { bindInstance(Instance); }

void OptionsMenuMaster::onStart() { SetStartValues(); }

// Without a volume or profile the effect pointers keep their values, so step tests the effect for
// null before using it.
void OptionsMenuMaster::findVolume() {
    globalVolume = engine::PostProcessVolume::first();
    if (!globalVolume || !globalVolume->profile) return;
    const engine::VolumeProfile& profile = *globalVolume->profile;
    profile.tryGet(globalBloom);
    profile.tryGet(globalVignette);
    profile.tryGet(colorAdjustments);
}

void OptionsMenuMaster::BackButton() {
    if (previousMenu) previousMenu->setActive(true);
    gameObject().setActive(false);
}

// The bundle refers to the member index, so a change made in step reaches the panel itself. The
// saved pointer is null when there is no SaveManager.
OptionsMenuMaster::Switch OptionsMenuMaster::bloomSwitch() {
    SaveManager* save = SaveManager::Instance;
    return {currentBloomIndex, bloomToggleArray, globalBloom, bloomOnOffText, kBloomOff, kBloomOn,
            save ? &save->bloom : nullptr};
}

OptionsMenuMaster::Switch OptionsMenuMaster::vignetteSwitch() {
    SaveManager* save = SaveManager::Instance;
    return {currentVignetteIndex, vignetteToggleArray, globalVignette, vignetteOnOffText, kVignetteOff, kVignetteOn,
            save ? &save->vignette : nullptr};
}

void OptionsMenuMaster::ConfigureBloom(int value) { step(bloomSwitch(), value); }

void OptionsMenuMaster::ConfigureVignette(int value) { step(vignetteSwitch(), value); }

void OptionsMenuMaster::SetStartValues() {
    // Only the indices and labels follow the save data: the effects stay as the profile has
    // them until a switch is pressed.
    showSaved(bloomSwitch());
    showSaved(vignetteSwitch());
}

void OptionsMenuMaster::step(const Switch& s, int value) {
    s.index += value;
    if (s.effect && s.states.size() >= 2) {
        const int last = static_cast<int>(s.states.size()) - 1;
        // With states {0, 1}, index 1 plus 1 gives 2, which wraps to 0 and turns the effect off;
        // index 0 minus 1 gives -1, which wraps to 1 and turns it on.
        if (s.index < 0) s.index = last;
        else if (s.index > last) s.index = 0;
        if (s.index == s.states[0]) {
            s.effect->active = false;
            engine::Text::setTextOf(s.label, s.offText);
        } else if (s.index == s.states[1]) {
            s.effect->active = true;
            engine::Text::setTextOf(s.label, s.onText);
        }
    }
    // Without the effect the index is stored as it stands, unwrapped.
    if (s.saved) {
        *s.saved = s.index;
        // The Instance needs no test of its own: a saved pointer is set only when the SaveManager
        // exists.
        SaveManager::Instance->Save();
    }
}

void OptionsMenuMaster::showSaved(const Switch& s) {
    if (s.saved) s.index = *s.saved;
    if (s.states.size() < 2) return;
    // A saved value equal to neither state leaves the label's text as it was.
    if (s.index == s.states[0]) engine::Text::setTextOf(s.label, s.offText);
    else if (s.index == s.states[1]) engine::Text::setTextOf(s.label, s.onText);
}

}  // namespace game
