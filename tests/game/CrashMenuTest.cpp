// Crash menu and results: the score items and their money, the map bonus, the high score, the
// payment and its saves, the buttons, and the Balance that money goes through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIScreenFading.h"
#include "game/hud/Balance.h"
#include "game/hud/CrashMenuUI.h"
#include "game/persistence/SaveManager.h"
#include "support/RunScene.h"
#include "support/TempDataDir.h"

namespace game_crash_menu_test {

using game::Balance;
using game::CrashMenuUI;
using game::SaveManager;
using testsupport::RunScene;
using testsupport::TempDataDir;

// Money and the high score are int32_t, so this is where a payment has to stop; the range test
// starts 100 below it.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Label texts such as "10.0s" depend on the decimal separator, so a test that compares them holds
// one of these. The destructor puts the setting back to '\0' even when a failed ASSERT leaves the
// test early.
struct PointSeparator {
    PointSeparator() { engine::NumberFormat::setDecimalSeparatorOverride('.'); }
    ~PointSeparator() { engine::NumberFormat::setDecimalSeparatorOverride('\0'); }
};

// 10 s oncoming, 20 s speeding, 4 near misses, 2 checkpoints, 1000 distance: 440 before the bonus.
const CrashMenuUI::Totals kRun{10.0f, 20.0f, 4, 2, 1000.0f};

// A run scene with save data in its own folder and a label on every field of the menu; the run
// is over unless the test says otherwise.
struct MenuRun {
    // Members are destroyed in reverse order, so the folder and the log capture outlast the run
    // that writes to them. Both also exist before the run is built, which puts its first saves and
    // messages in the right place.
    TempDataDir data;
    engine::Debug::Capture log;
    SaveManager* save = nullptr;  // before the run, which sets it as it builds
    RunScene run;

    // The callback edits the save data while the scene is being built, before the first frame.
    // With withSave false the callback is not called and save stays null.
    explicit MenuRun(std::function<void(SaveManager&)> saved = {}, bool withSave = true)
        : run(options(this, std::move(saved), withSave)) {
        // The first frame runs with the run still live, so the menu starts up and hides itself as
        // in play. The flags change only after that.
        run.frames(1);
        run.manager->gameHasEnded = true;
        run.manager->gameIsResumed = false;
    }
    CrashMenuUI& menu() { return *run.crashMenu; }
    std::string text(engine::Text* CrashMenuUI::*label) { return (menu().*label)->text(); }
    // Counts log entries since the capture began, including any written while the scene was built.
    // Compare two readings to learn what one action saved.
    int saves() const { return static_cast<int>(log.count("SavingCompleted")); }

private:
    // Static because it runs while the MenuRun is still being constructed: self is used only to
    // store the save pointer, in a member already initialised by then.
    static RunScene::Options options(MenuRun* self, std::function<void(SaveManager&)> saved, bool withSave) {
        RunScene::Options o;
        o.ads = true;  // not initialised: no continue is offered, but one asked for is given
        // Captures saved by value, since the parameter is gone once options returns while the
        // scene is built later from the stored function.
        o.extra = [self, saved, withSave](engine::Scene& s) {
            if (!withSave) return;
            self->save = &s.createObject("SaveManager").addComponent<SaveManager>();
            if (saved) saved(*self->save);
        };
        // Goes through pointers to members so one loop can fill all the label fields. The labels
        // are children of the menu object, and text() relies on them being set because it
        // dereferences the field unchecked.
        o.configure = [](RunScene& r) {
            CrashMenuUI& m = *r.crashMenu;
            for (engine::Text* CrashMenuUI::*f :
                 {&CrashMenuUI::finalOnComingTimeText, &CrashMenuUI::finalHighSpeedText, &CrashMenuUI::finalNearMissAmountText,
                  &CrashMenuUI::finalCheckpointAmountText, &CrashMenuUI::distanceText, &CrashMenuUI::finalScoreText,
                  &CrashMenuUI::finalBalanceText, &CrashMenuUI::finalOnComingTimeMoney, &CrashMenuUI::finalHighSpeedMoney,
                  &CrashMenuUI::finalNearMissAmountMoney, &CrashMenuUI::finalCheckpointAmountMoney, &CrashMenuUI::distanceMoney,
                  &CrashMenuUI::finalScoreMoney, &CrashMenuUI::finalBalanceMoney})
                m.*f = &r.crashMenu->gameObject().scene()->createObject("Label", &m.gameObject()).addComponent<engine::Text>();
        };
        return o;
    }
};

// The expected amounts imply the rates: 10 s at 8, 20 s at 0.5, 4 near misses at 15, 2 checkpoints
// at 20 and 1000 distance at 0.25, so 80 + 10 + 60 + 40 + 250 = 440.
TEST(CrashMenu, LabelsShowEachItemWithItsMoneyAndTheMoneyPaid) {
    PointSeparator point;
    MenuRun m;
    m.menu().Show(kRun);
    struct Case {
        engine::Text* CrashMenuUI::*label;
        const char* text;
    };
    // Item lines carry one decimal, even the counts ("4.0"), while the score and balance lines are
    // whole numbers. The score's money line has no dollar sign; the balance's has one.
    const Case cases[] = {
        {&CrashMenuUI::finalOnComingTimeText, "10.0s"},  {&CrashMenuUI::finalOnComingTimeMoney, "80.0$"},
        {&CrashMenuUI::finalHighSpeedText, "20.0s"},     {&CrashMenuUI::finalHighSpeedMoney, "10.0$"},
        {&CrashMenuUI::finalNearMissAmountText, "4.0"},  {&CrashMenuUI::finalNearMissAmountMoney, "60.0$"},
        {&CrashMenuUI::finalCheckpointAmountText, "2.0"}, {&CrashMenuUI::finalCheckpointAmountMoney, "40.0$"},
        {&CrashMenuUI::distanceText, "1000.0"},          {&CrashMenuUI::distanceMoney, "250.0$"},
        {&CrashMenuUI::finalScoreText, "440"},           {&CrashMenuUI::finalScoreMoney, "440"},
        // The money line says what was paid in, not one and a half times it.
        {&CrashMenuUI::finalBalanceText, "440"},         {&CrashMenuUI::finalBalanceMoney, "440$"},
    };
    for (const Case& c : cases) EXPECT_EQ(m.text(c.label), c.text);
    EXPECT_TRUE(m.menu().gameObject().activeSelf());
}

// The base of 440 is multiplied by 1.2 for City (528) and 1.3 for Beach (572). An index outside
// the known maps, negative included, must act as a factor of 1 and still pay.
TEST(CrashMenu, TheMapBonusMultipliesTheScoreAndAnUnknownMapPaysPlainly) {
    struct Case {
        const char* name;
        int32_t map;
        float score;
    };
    const Case cases[] = {
        {"Forest", 0, 440.0f}, {"City", 1, 528.0f}, {"Beach", 2, 572.0f}, {"index 7", 7, 440.0f}, {"index -1", -1, 440.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 100 shows that the payment is added to the money and does not replace it:
        // City ends at 628.
        MenuRun m([&](SaveManager& s) {
            s.currentMapIndex = c.map;
            s.money = 100;
        });
        // Calling the calculation directly shows that it pays and updates the high score by
        // itself, without the menu being shown.
        m.menu().CalculateEndGamePlayerScore(kRun);
        EXPECT_EQ(m.menu().endGameScore(), c.score);
        EXPECT_EQ(m.save->money, 100 + static_cast<int32_t>(c.score));
        EXPECT_EQ(m.menu().moneyPaid(), static_cast<int32_t>(c.score));
        EXPECT_EQ(m.save->highScore, static_cast<int32_t>(c.score));
    }
}

// On map 2 the run scores 572, so the stored value is compared with the score after the bonus: 439
// gives way to 572, while 900 stays.
TEST(CrashMenu, TheHighScoreRisesOnlyWhenBeaten) {
    struct Case {
        const char* name;
        int32_t stored, after;
    };
    for (const Case& c : {Case{"lower", 439, 572}, Case{"equal", 572, 572}, Case{"higher", 900, 900}}) {
        SCOPED_TRACE(c.name);
        MenuRun m([&](SaveManager& s) {
            s.currentMapIndex = 2;
            s.highScore = c.stored;
        });
        m.menu().CalculateEndGamePlayerScore(kRun);
        EXPECT_EQ(m.save->highScore, c.after);
    }
}

TEST(CrashMenu, ThePaymentIsSavedAndReadBackAfterARestart) {
    MenuRun m([](SaveManager& s) { s.money = 50; });
    // Read before Show, so that saves made while the scene was built are not counted as the
    // payment's.
    const int before = m.saves();
    m.menu().Show(kRun);
    EXPECT_EQ(m.saves() - before, 3) << "the deposit's save, then two more";
    // A second SaveManager in the same data folder stands in for a restarted game: it can know 50
    // + 440 = 490 only by reading the file the first one wrote.
    SaveManager& again = m.run.engine.scenes().active().createObject("Again").addComponent<SaveManager>();
    again.Load();
    EXPECT_EQ(again.money, 490);
    EXPECT_EQ(again.highScore, 440);
}

// Sums and conversions must stop at the ends of int32_t, because signed overflow and converting an
// out-of-range float to an integer are both undefined in C++.
TEST(CrashMenu, MoneyAndHugeScoresStayInsideTheIntRange) {
    struct Case {
        const char* name;
        int32_t money;
        CrashMenuUI::Totals totals;
        int32_t paid, moneyAfter, highScore;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the first row only 100 of the 440 fits, yet the amount reported as paid stays 440. 1e30
    // at 0.25 is far above the range and infinity has no integer value, so both become kMax. NaN
    // pays 0 and leaves the money at 7.
    const Case cases[] = {
        {"near the top", kMax - 100, kRun, 440, kMax, 440},
        {"a huge score", 5, {0, 0, 0, 0, 1e30f}, kMax, kMax, kMax},
        {"an endless distance", 0, {0, 0, 0, 0, inf}, kMax, kMax, kMax},
        {"not a number", 7, {nan, 0, 0, 0, 0}, 0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun m([&](SaveManager& s) { s.money = c.money; });
        m.menu().Show(c.totals);
        EXPECT_EQ(m.menu().moneyPaid(), c.paid);
        EXPECT_EQ(m.save->money, c.moneyAfter);
        EXPECT_EQ(m.save->highScore, c.highScore);
    }
    EXPECT_EQ(CrashMenuUI::truncatedScore(-3.9f), -3) << "toward zero";
    EXPECT_EQ(CrashMenuUI::truncatedScore(-1e30f), std::numeric_limits<int32_t>::min());
}

// The score does not depend on save data, but the payment does: the score label reads 440 while
// the money line reads 0$. The message must appear exactly once for one Show.
TEST(CrashMenu, WithNoSaveDataTheResultsShowAndNothingIsPaid) {
    PointSeparator point;
    MenuRun m({}, false);
    m.menu().Show(kRun);
    EXPECT_TRUE(m.menu().gameObject().activeSelf());
    EXPECT_EQ(m.menu().endGameScore(), 440.0f);
    EXPECT_EQ(m.menu().moneyPaid(), 0);
    EXPECT_EQ(m.text(&CrashMenuUI::finalScoreText), "440");
    EXPECT_EQ(m.text(&CrashMenuUI::finalBalanceMoney), "0$");
    EXPECT_EQ(m.log.count("CrashMenuUI: no SaveManager; nothing is paid or saved"), 1u);
}

// Show and Hide test the same flag in opposite directions. On an ended run Hide leaves the results
// up, and on a live run Show neither opens the menu nor pays.
TEST(CrashMenu, ShowActsOnlyOnceTheRunIsOverAndHideOnlyWhileItIsNot) {
    struct Case {
        const char* name;
        bool ended;
        bool shownAfterShow, shownAfterHide;
    };
    for (const Case& c : {Case{"live", false, false, false}, Case{"over", true, true, true}}) {
        SCOPED_TRACE(c.name);
        MenuRun m([](SaveManager& s) { s.money = 1; });
        EXPECT_FALSE(m.menu().gameObject().activeSelf()) << "hidden when it starts";
        // Overrides the ended state MenuRun sets, after the start-up check and before Show reads
        // it.
        m.run.manager->gameHasEnded = c.ended;
        m.menu().Show(kRun);
        EXPECT_EQ(m.menu().gameObject().activeSelf(), c.shownAfterShow);
        EXPECT_EQ(m.save->money, c.ended ? 441 : 1) << "a live run is not paid out";
        m.menu().Hide();
        EXPECT_EQ(m.menu().gameObject().activeSelf(), c.shownAfterHide);
    }
}

TEST(CrashMenu, WithoutAdsTheContinueButtonIsHiddenAndTheOtherTwoRemain) {
    MenuRun m;
    m.menu().Show(kRun);
    EXPECT_FALSE(m.run.continueButton->gameObject().activeSelf());
    engine::GameObject* buttons = m.menu().gameObject().findChild("Buttons");
    ASSERT_NE(buttons, nullptr);
    // activeInHierarchy also needs the parents to be active, so this covers the menu and its
    // Buttons group as well as the button itself.
    for (const char* name : {"MainMenuButton", "RestartButton"}) EXPECT_TRUE(buttons->findChild(name)->activeInHierarchy()) << name;
}

// A continue does not remember what was already paid: the same totals at the second end add
// another 440, giving 880.
TEST(CrashMenu, AContinueHidesItAndTheNextEndPaysTheWholeRunAgain) {
    MenuRun m;
    m.menu().Show(kRun);
    m.run.manager->ContinueADSButton();
    EXPECT_FALSE(m.menu().gameObject().activeSelf());
    // Show does nothing on a live run, so the flag has to be raised again after the continue
    // before the second payment can happen.
    m.run.manager->gameHasEnded = true;
    m.menu().Show(kRun);
    EXPECT_EQ(m.save->money, 880);
}

// Balance: created hidden, showing the money when enabled; paying in and taking out by the
// amount's size.
TEST(CrashMenuBalance, DepositAndWithdrawTakeTheAmountsSizeAndSave) {
    struct Case {
        const char* name;
        int32_t money;
        void (*op)(Balance&);
        int32_t after;
        const char* text;  // nullptr: the text is left alone
    };
    // The size of the lowest int32_t is one more than kMax, so it cannot simply be negated; the
    // deposit must still end at kMax. A withdrawal from a balance of -5 changes nothing, though it
    // still saves and rewrites the text.
    const Case cases[] = {
        {"deposit", 10, [](Balance& b) { b.Deposit(5); }, 15, nullptr},
        {"negative deposit", 10, [](Balance& b) { b.Deposit(-5); }, 15, nullptr},
        {"deposit at the top", kMax - 1, [](Balance& b) { b.Deposit(std::numeric_limits<int32_t>::min()); }, kMax, nullptr},
        {"withdraw", 100, [](Balance& b) { b.Withdraw(30); }, 70, "Balance 70$"},
        {"negative withdraw", 100, [](Balance& b) { b.Withdraw(-30); }, 70, "Balance 70$"},
        {"withdraw with a balance below 0", -5, [](Balance& b) { b.Withdraw(30); }, -5, "Balance -5$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir data;
        engine::Debug::Capture log;
        engine::Engine e;
        e.beginConstruction();
        engine::Scene& s = e.scenes().active();
        SaveManager& save = s.createObject("SaveManager").addComponent<SaveManager>();
        // The money and the label are set before construction ends, so they are in place when
        // Balance is enabled further down.
        save.money = c.money;
        engine::GameObject& obj = s.createObject("Balance");
        engine::Text& label = s.createObject("BalanceText", &obj).addComponent<engine::Text>();
        Balance& balance = obj.addComponent<Balance>();
        balance.balanceTxt = &label;
        e.endConstruction();
        EXPECT_EQ(Balance::Instance, &balance);
        EXPECT_FALSE(obj.activeSelf()) << "the main menu shows it after the title";
        // Enabling is what copies the saved money into currentBalance and writes the label.
        obj.setActive(true);
        EXPECT_EQ(balance.currentBalance, c.money);
        EXPECT_EQ(label.text(), "Balance " + std::to_string(c.money) + "$");
        // Taken after enabling, so the difference covers the operation alone: one save each, even
        // for the withdrawal that takes nothing.
        const size_t saves = log.count("SavingCompleted");
        c.op(balance);
        EXPECT_EQ(save.money, c.after);
        EXPECT_EQ(log.count("SavingCompleted") - saves, 1u);
        // Rows with a null text skip this check and compare only the money and the number of
        // saves.
        if (c.text) { EXPECT_EQ(label.text(), c.text); }
    }
}

TEST(CrashMenuBalance, APaymentGoesThroughTheBalanceCreatedLast) {
    MenuRun m([](SaveManager& s) { s.money = 0; });
    engine::GameObject& obj = m.run.engine.scenes().active().createObject("Balance");
    Balance& balance = obj.addComponent<Balance>();
    ASSERT_EQ(Balance::Instance, &balance);
    // A marker value: had the deposit been worked out from currentBalance, the saved money would
    // be 12345 + 440 = 12785 instead of 440.
    balance.currentBalance = 12345;  // the deposit leaves what it saw alone
    m.menu().Show(kRun);
    EXPECT_EQ(m.save->money, 440);
    EXPECT_EQ(balance.currentBalance, 12345);
}

// The buttons, through the real scene loads: Restart reloads the scene by its index and lets
// time run; the main menu fades out first when the scene has a fader.

struct MenuScene {
    engine::Engine engine;
    engine::Debug::Capture log;
    // A reload leaves the active index at 5, so only this count tells a rebuilt scene from one
    // that never changed.
    int builds = 0;

    explicit MenuScene(bool fader) {
        engine.scenes().registerScene(0, "MainMenuScene", [](engine::Scene&) {});
        // The builder runs again at each load of the scene and writes to builds, so it keeps this;
        // fader is copied because the constructor's parameter is gone by the time of a reload.
        engine.scenes().registerScene(5, "ForestScene", [this, fader](engine::Scene& s) {
            ++builds;
            s.createObject("GameManager").addComponent<game::GameManager>();
            engine::GameObject& root = s.createObject("CrashMenu");
            CrashMenuUI& menu = root.addComponent<CrashMenuUI>();
            engine::GameObject& buttons = s.createObject("Buttons", &root);
            // These two buttons are wired to no field, unlike the continue button, so their names
            // and their place under Buttons matter.
            s.createObject("MainMenuButton", &buttons).addComponent<engine::Button>();
            s.createObject("RestartButton", &buttons).addComponent<engine::Button>();
            menu.continueADSButton = &s.createObject("ContinueButton", &buttons).addComponent<engine::Button>();
            if (fader) s.createObject("UIScreenFading").addComponent<game::UIScreenFading>();
        });
        engine.scenes().loadNow(5);
        engine.frame(0.02);
    }
    // Looks both instances up at the time of the call, since a reload replaces them. The flag
    // comes first because Show ignores a live run.
    void end() {
        game::GameManager::Instance->gameHasEnded = true;
        CrashMenuUI::Instance->Show();
    }
    int scene() { return engine::SceneManager::activeScene().buildIndex(); }
};

TEST(CrashMenuButtons, RestartReloadsTheSceneWithTimeRunning) {
    MenuScene m(true);
    m.end();
    engine::Time::setTimeScale(0.0f);  // left paused
    EXPECT_TRUE(engine::EventSystem::current().click("CrashMenu/RestartButton"));
    // Checked before the next frame: the click itself restores the time scale, while the reload
    // waits for that frame.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    m.engine.frame(0.02);
    EXPECT_EQ(m.scene(), 5);
    EXPECT_EQ(m.builds, 2);
    // The reload frame builds the new scene; one more lets its menu start and hide itself.
    m.engine.frame(0.02);
    EXPECT_FALSE(CrashMenuUI::Instance->gameObject().activeSelf()) << "a fresh menu, hidden";
}

TEST(CrashMenuButtons, TheMainMenuButtonLoadsSceneZeroBehindTheFadeOrAtOnce) {
    for (bool fader : {true, false}) {
        SCOPED_TRACE(fader ? "with a fader" : "no fader");
        MenuScene m(fader);
        m.end();
        EXPECT_TRUE(engine::EventSystem::current().click("CrashMenu/MainMenuButton"));
        m.engine.frame(0.02);
        EXPECT_EQ(m.scene(), fader ? 5 : 0);
        // Bounded at 100 frames, 2 s of game time, so a fade that never finishes fails the check
        // below instead of hanging the test.
        for (int i = 0; i < 100 && m.scene() != 0; ++i) m.engine.frame(0.02);
        EXPECT_EQ(m.scene(), 0);
    }
}

// The short path leaves out the Buttons group and must reach the same button as the full one. A
// click on a hidden button returns false. Both restarts can be clicked in a row because the scene
// is not replaced until a frame runs.
TEST(CrashMenuButtons, ScriptsReachTheButtonsByTheMenusName) {
    MenuScene m(false);
    EXPECT_FALSE(engine::EventSystem::current().click("CrashMenu/RestartButton")) << "hidden while the run is live";
    m.end();
    EXPECT_FALSE(engine::EventSystem::current().click("CrashMenu/ContinueButton")) << "no ads, no continue";
    EXPECT_TRUE(engine::EventSystem::current().click("CrashMenu/Buttons/RestartButton"));
    EXPECT_TRUE(engine::EventSystem::current().click("CrashMenu/RestartButton"));
}

}  // namespace game_crash_menu_test
