#include "game/hud/CrashMenuUI.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneLoadManager.h"
#include "game/flow/UIScreenFading.h"
#include "game/hud/Balance.h"
#include "game/online/AdsManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/RoadBonusScoreCalc.h"

namespace game {

namespace {

using engine::NumberFormat;

bool runIsOver() { return GameManager::Instance && GameManager::Instance->gameHasEnded; }

// A scene without an ads component has no ad to continue with.
bool adsInitialized() { return AdsManager::Instance && AdsManager::Instance->adsInitialized; }

// One score item: its total, what each unit of it is worth, and its two labels. Listed in the
// order the final score sums them.
struct MoneyItem {
    float (*amount)(const CrashMenuUI::Totals&);
    float worth;
    const char* unit;
    engine::Text* CrashMenuUI::*amountLabel;
    engine::Text* CrashMenuUI::*moneyLabel;
};

const MoneyItem kMoneyItems[] = {
    {[](const CrashMenuUI::Totals& t) { return t.onComing; }, 8.0f, "s", &CrashMenuUI::finalOnComingTimeText,
     &CrashMenuUI::finalOnComingTimeMoney},
    {[](const CrashMenuUI::Totals& t) { return static_cast<float>(t.nearMiss); }, 15.0f, "",
     &CrashMenuUI::finalNearMissAmountText, &CrashMenuUI::finalNearMissAmountMoney},
    {[](const CrashMenuUI::Totals& t) { return t.speeding; }, 0.5f, "s", &CrashMenuUI::finalHighSpeedText,
     &CrashMenuUI::finalHighSpeedMoney},
    {[](const CrashMenuUI::Totals& t) { return t.distance; }, 0.25f, "", &CrashMenuUI::distanceText,
     &CrashMenuUI::distanceMoney},
    {[](const CrashMenuUI::Totals& t) { return static_cast<float>(t.checkpoints); }, 20.0f, "",
     &CrashMenuUI::finalCheckpointAmountText, &CrashMenuUI::finalCheckpointAmountMoney},
};

void write(engine::Text* label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

CrashMenuUI::Totals CrashMenuUI::Totals::of(const RoadBonusScoreCalc& score) {
    return Totals{score.finalTimeInOnComing(), score.finalSpeedingTime(), score.nearMiss(), score.checkPointAmount(),
                  score.travelDistance()};
}

void CrashMenuUI::onCreate() { bindInstance(Instance); }

void CrashMenuUI::onStart() {
    wireButtons();
    Hide();
}

void CrashMenuUI::wireButtons() {
    struct Wiring {
        const char* name;
        void (CrashMenuUI::*onClick)();
    };
    engine::GameObject* buttons = gameObject().findChild("Buttons");
    for (const Wiring& w : {Wiring{"MainMenuButton", &CrashMenuUI::ToMainMenu}, Wiring{"RestartButton", &CrashMenuUI::Restart}}) {
        engine::GameObject* obj = buttons ? buttons->findChild(w.name) : nullptr;
        engine::Button* button = obj ? obj->getComponent<engine::Button>() : nullptr;
        if (!button) {
            missing_(std::string("CrashMenuUI: no button \"Buttons/") + w.name + "\"");
            continue;
        }
        button->onClick.addListener([this, op = w.onClick] { (this->*op)(); }, this);
    }
}

void CrashMenuUI::ToMainMenu() {
    constexpr auto kMainMenu = static_cast<int32_t>(SceneLoadManager::Scene::MainMenuScene);
    // A continue now would hide this menu, and the fade running on it with it: the screen would
    // stay black over a live run. The player has chosen to leave.
    if (continueADSButton) continueADSButton->setInteractable(false);
    if (UIScreenFading* fader = UIScreenFading::Instance) startRoutine(fader->ScreenFade(kMainMenu));
    else engine::SceneManager::loadScene(kMainMenu);  // no fader: straight there
}

void CrashMenuUI::Hide() {
    if (runIsOver()) return;
    gameObject().setActive(false);
}

void CrashMenuUI::Show() {
    if (!runIsOver()) return;
    Show(runTotals());
}

void CrashMenuUI::Show(const Totals& totals) {
    if (!runIsOver()) return;
    gameObject().setActive(true);
    // Nothing shows it again: without ads there is no continue for this scene, and the one
    // continue a scene gives, once used, is not offered at the next end.
    if (continueADSButton && (!adsInitialized() || !continueADSButton->interactable()))
        continueADSButton->gameObject().setActive(false);
    CalculateEndGamePlayerScore(totals);
    fillLabels(totals);
}

CrashMenuUI::Totals CrashMenuUI::runTotals() {
    if (const RoadBonusScoreCalc* score = RoadBonusScoreCalc::Instance) return Totals::of(*score);
    missing_("CrashMenuUI: no RoadBonusScoreCalc; the run scores nothing");
    return Totals{};
}

void CrashMenuUI::CalculateEndGamePlayerScore() { CalculateEndGamePlayerScore(runTotals()); }

void CrashMenuUI::CalculateEndGamePlayerScore(const Totals& totals) {
    float score = 0.0f;
    for (const MoneyItem& item : kMoneyItems) score += item.amount(totals) * item.worth;
    endGameScore_ = score;
    moneyPaid_ = 0;
    SaveManager* save = SaveManager::Instance;
    if (!save) return missing_("CrashMenuUI: no SaveManager; nothing is paid or saved");
    score *= mapMultiplier(save->currentMapIndex);
    endGameScore_ = score;
    if (score > static_cast<float>(save->highScore)) save->highScore = truncatedScore(score);
    moneyPaid_ = truncatedScore(score);
    // The Balance of the main menu is gone by now unless this scene brought its own.
    if (Balance* balance = Balance::Instance) balance->Deposit(moneyPaid_);
    else Balance::depositInto(*save, moneyPaid_);
    save->Save();
    save->Save();
}

void CrashMenuUI::fillLabels(const Totals& totals) {
    for (const MoneyItem& item : kMoneyItems) {
        const float amount = item.amount(totals);
        write(this->*item.amountLabel, NumberFormat::fixed(amount, 1) + item.unit);
        write(this->*item.moneyLabel, NumberFormat::fixed(amount * item.worth, 1) + "$");
    }
    const std::string score = NumberFormat::fixed(truncatedScore(endGameScore_), 0);
    write(finalScoreText, score);
    write(finalScoreMoney, score);
    // The money line says what was paid in, which is the final score itself.
    const std::string paid = NumberFormat::fixed(moneyPaid_, 0);
    write(finalBalanceText, paid);
    write(finalBalanceMoney, paid + "$");
}

void CrashMenuUI::Restart() {
    engine::SceneManager::loadScene(engine::SceneManager::activeScene().buildIndex());
    engine::Time::setTimeScale(1.0f);
}

float CrashMenuUI::mapMultiplier(int32_t mapIndex) {
    constexpr float kMultipliers[] = {1.0f, 1.2f, 1.3f};  // Forest, City, Beach
    if (mapIndex < 0 || mapIndex >= static_cast<int32_t>(std::size(kMultipliers))) return 1.0f;
    return kMultipliers[mapIndex];
}

int32_t CrashMenuUI::truncatedScore(float score) {
    if (std::isnan(score)) return 0;
    // 2^31 is exact as a float; every float below it truncates into the int range.
    if (score >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (score <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(score);
}

}  // namespace game
