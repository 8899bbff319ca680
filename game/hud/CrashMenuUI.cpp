#include "game/hud/CrashMenuUI.h"

#include "engine/core/Debug.h"
#include "game/flow/GameManager.h"

namespace game {

namespace {
bool runIsOver() { return GameManager::Instance && GameManager::Instance->gameHasEnded; }
}  // namespace

void CrashMenuUI::onCreate() { bindInstance(Instance); }

void CrashMenuUI::Show() {
    if (!runIsOver()) return;
    engine::Debug::log("CrashMenuUI: the run is over; the results come later");
}

void CrashMenuUI::Hide() {
    if (runIsOver()) return;
    engine::Debug::log("CrashMenuUI: hidden; the results come later");
}

}  // namespace game
