#pragma once

#include "engine/core/Script.h"
#include "engine/ui/Text.h"

namespace game {

// The crash menu, for now only what the run and the display need of it: the end message label,
// and Show and Hide, which keep to the run flags (Show only once the run is over, Hide only while
// it is not). The results, the money and the menu's buttons come with the results screen.
class CrashMenuUI : public engine::Script {
public:
    static inline CrashMenuUI* Instance = nullptr;

    engine::Text* endGameMessage = nullptr;  // scene-set; the display writes why the run ended

    void onCreate() override;

    void Show();
    void Hide();
};

}  // namespace game
