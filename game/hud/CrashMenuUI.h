#pragma once

#include <cstdint>

#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ErrorOnce.h"

namespace game {

class RoadBonusScoreCalc;

// The crash menu: why the run ended, the five score items with their money, the final score and
// the money earned. Opening it settles the run: the final score (with the map's bonus) raises the
// high score if beaten and is paid into the money, and the save is written. From here the player
// continues once after a rewarded ad, restarts the scene or goes back to the main menu.
// Show acts only once the run is over, Hide only while it is not, so neither can catch a live run.
class CrashMenuUI : public engine::Script {
public:
    static inline CrashMenuUI* Instance = nullptr;

    // The score totals the results are made of; the run's score hands them over when shown.
    struct Totals {
        float onComing = 0.0f;   // finalTimeInOnComing, seconds
        float speeding = 0.0f;   // finalSpeedingTime, seconds
        int32_t nearMiss = 0;
        int32_t checkpoints = 0;
        float distance = 0.0f;   // travelDistance
        static Totals of(const RoadBonusScoreCalc& score);
    };

    // Scene-set; the continue's click is wired to GameManager::ContinueADSButton.
    engine::Button* continueADSButton = nullptr;
    engine::Text* endGameMessage = nullptr;  // written by the display
    engine::Text* finalOnComingTimeText = nullptr;
    engine::Text* finalHighSpeedText = nullptr;
    engine::Text* finalNearMissAmountText = nullptr;
    engine::Text* finalCheckpointAmountText = nullptr;
    engine::Text* distanceText = nullptr;
    engine::Text* finalScoreText = nullptr;
    engine::Text* finalBalanceText = nullptr;
    engine::Text* finalOnComingTimeMoney = nullptr;
    engine::Text* finalHighSpeedMoney = nullptr;
    engine::Text* finalNearMissAmountMoney = nullptr;
    engine::Text* finalCheckpointAmountMoney = nullptr;
    engine::Text* distanceMoney = nullptr;
    engine::Text* finalScoreMoney = nullptr;
    engine::Text* finalBalanceMoney = nullptr;

    // The final score of the last calculation, map bonus included; 0 until then.
    float endGameScore() const { return endGameScore_; }
    // What the last calculation paid into the money (0 when there was no save data to pay into).
    int32_t moneyPaid() const { return moneyPaid_; }

    void onCreate() override;
    void onStart() override;

    // 2 s after the end of a run (the display calls it).
    void Show();
    void Show(const Totals& totals);
    // When the menu starts, and on a continue.
    void Hide();
    void CalculateEndGamePlayerScore();
    void CalculateEndGamePlayerScore(const Totals& totals);
    // The same scene again; time runs again too (a pause may have stopped it).
    void Restart();

    // The map bonus by SaveManager.currentMapIndex; an index outside the map list pays plainly.
    static float mapMultiplier(int32_t mapIndex);
    // A score as money: truncated toward zero, held inside the int range, NaN as 0.
    static int32_t truncatedScore(float score);

private:
    void wireButtons();
    void fillLabels(const Totals& totals);
    Totals runTotals();
    void ToMainMenu();

    float endGameScore_ = 0.0f;
    int32_t moneyPaid_ = 0;
    ErrorOnce missing_;
};

}  // namespace game
