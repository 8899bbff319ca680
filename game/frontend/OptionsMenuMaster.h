#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/render/Bloom.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Vignette.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// The graphics options panel: two two-state switches, bloom and vignette, that turn the effect
// of the scene's post-processing volume on or off at once, label themselves and store the state
// in the save data. The main menu's panel and the pause menu's are the two kinds below; a back
// button returns to the panel that opened this one.
class OptionsMenuMaster : public engine::Script {
public:
    static inline OptionsMenuMaster* Instance = nullptr;

    engine::PostProcessVolume* globalVolume = nullptr;  // found when the panel is created
    engine::GameObject* postProcess = nullptr;
    bool postProcessIsEnable = false;
    engine::Bloom* globalBloom = nullptr;
    engine::Vignette* globalVignette = nullptr;
    engine::ColorAdjustments* colorAdjustments = nullptr;
    engine::Text* bloomOnOffText = nullptr;     // scene-set
    engine::Text* vignetteOnOffText = nullptr;  // scene-set
    engine::GameObject* previousMenu = nullptr; // scene-set
    engine::Button* backButton = nullptr;       // scene-set; the scene wires it to BackButton
    int currentBloomIndex = 0;
    std::vector<int> bloomToggleArray{0, 1};
    int currentVignetteIndex = 0;
    std::vector<int> vignetteToggleArray{0, 1};
    int currentColorAdjustmentIndex = 0;
    std::vector<int> colorAdjustToggleArray{0, 1};

    void onCreate() override;
    void onStart() override;
    virtual void BackButton();
    virtual void ConfigureBloom(int value);
    virtual void ConfigureVignette(int value);
    virtual void SetStartValues();

protected:
    // What both panels do when created: take the first volume of the loaded scenes and its
    // overrides (each left empty when the profile lacks it).
    void findVolume();

private:
    // One switch: its index, states, override, label and texts, and the saved field it mirrors.
    struct Switch {
        int& index;
        const std::vector<int>& states;
        engine::VolumeComponent* effect;
        engine::Text* label;
        std::string_view offText;
        std::string_view onText;
        int* saved;
    };
    Switch bloomSwitch();
    Switch vignetteSwitch();
    static void step(const Switch& s, int value);
    static void showSaved(const Switch& s);
};

}  // namespace game
