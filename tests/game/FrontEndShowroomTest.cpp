// The car showroom on its real panel: stepping and wrapping, the lock state and its buttons,
// buying through the Balance and the save file, the stored choice, the turntable's one model;
// CarChanger; SelectedCarPlay's choice of player car.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/data/CarCatalog.h"
#include "content/ui/CarAssets.h"
#include "content/ui/MenuWidgets.h"
#include "content/ui/ShowroomPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameExecutionOrder.h"
#include "game/frontend/CarChanger.h"
#include "game/frontend/CarDisplay.h"
#include "game/frontend/CarSO.h"
#include "game/frontend/SelectedCarPlay.h"
#include "game/hud/Balance.h"
#include "game/persistence/PlayerData_Storage.h"
#include "game/persistence/SaveManager.h"
#include "support/TempDataDir.h"

namespace game_front_end_showroom_test {

using game::CarDisplay;
using game::SaveManager;
using testsupport::TempDataDir;

// Frame length for each step. The showroom refreshes its Buy button on a frame, so tests run one
// after changing the money.
constexpr double kFrame = 1.0 / 60.0;

// The save data, a Balance, a hidden map screen, the turntable and the showroom panel, started
// (the showroom shows its first car) after `saved` set the save data an earlier start left.
struct ShowroomRig {
    TempDataDir dir;
    engine::Engine e;
    SaveManager* save = nullptr;
    CarDisplay* display = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* mapMenu = nullptr;
    engine::GameObject* turntable = nullptr;

    // The callback may be left out; an empty one is skipped and the save data stays as a fresh
    // start leaves it.
    explicit ShowroomRig(const std::function<void(SaveManager&)>& saved = {}) {
        game::GameExecutionOrder::install();
        engine::Scene& s = e.scenes().active();
        e.beginConstruction();
        save = &s.createObject("SaveManager").addComponent<SaveManager>();
        s.createObject("Balance").addComponent<game::Balance>();
        auto& canvas = content::MenuWidgets::canvas(s, "MenuCanvas");
        mapMenu = &content::MenuWidgets::node(canvas, "MapSelectionMenu");
        // Starts hidden, so the Next test can see it being opened.
        mapMenu->setActive(false);
        turntable = &s.createObject("CarContainer");
        panel = &content::ShowroomPanel::build(s, canvas, *mapMenu, *turntable);
        display = panel->getComponent<CarDisplay>();
        e.endConstruction();
        // Sits between the end of construction and the first frame: the save data already exists,
        // and the showroom has not yet shown its first car.
        if (saved) {
            saved(*save);
            // Writes the values out as well, so file and memory agree before the showroom starts.
            save->Save();
        }
        e.frame(kFrame);
    }

    // Takes the lookup's result without a check, so it may only be asked for a button that is on
    // screen. A test that can't be sure checks buyShown() first.
    engine::Button& button(const char* name) { return *engine::GameObject::find(name)->getComponent<engine::Button>(); }
    bool press(const char* name) { return button(name).press(); }
    std::string price() const { return display->carPrice->text(); }
    std::string name() const { return display->carName->text(); }
    // Gives null unless the turntable holds exactly one child, so a non-null result also proves
    // that no earlier model was left behind.
    const engine::GameObject* model() const {
        return turntable->childCount() == 1 ? &turntable->child(0) : nullptr;
    }
    // Reads the file itself, so a test can tell a stored change from one that only reached memory.
    static game::PlayerData_Storage stored() {
        auto d = game::PlayerData_Storage::fromRecord(
            engine::nrbf::NrbfReader::read(TempDataDir::read(SaveManager::savePath())));
        return d ? *d : game::PlayerData_Storage{};
    }
};

const std::vector<content::CarCatalog::Car>& cars() { return content::CarCatalog::standard(); }

TEST(Showroom, ArrowsStepAndWrapThroughTheElevenCars) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;
        int index;
    };
    // Eleven cars are numbered 0 to 10, so one step left from 0 gives 10, and one step right from
    // there gives 0 again.
    const Case cases[] = {
        {"opens on car 0", {}, 0},
        {"right from 0 shows car 1", {"CarNextButton"}, 1},
        {"left from 0 wraps to car 10", {"CarPrevButton"}, 10},
        {"right from 10 wraps to car 0", {"CarPrevButton", "CarNextButton"}, 0},
        {"left then left shows car 9", {"CarPrevButton", "CarPrevButton"}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowroomRig rig;
        for (const char* b : c.presses) {
            EXPECT_TRUE(rig.press(b));
            // A frame after each press, as in play; stepping several times within one frame has a
            // test of its own.
            rig.e.frame(kFrame);
        }
        EXPECT_EQ(rig.display->shownCarIndex(), c.index);
        EXPECT_EQ(rig.name(), cars()[static_cast<size_t>(c.index)].carName);
        ASSERT_NE(rig.model(), nullptr);
        EXPECT_EQ(rig.model()->name(), cars()[static_cast<size_t>(c.index)].carName);
        // Ratings run on a scale of 100 and the bar from 0 to 1, so a rating of 40 would fill 0.4
        // of it.
        EXPECT_FLOAT_EQ(rig.display->carSpeed->fillAmount(), cars()[static_cast<size_t>(c.index)].carSpeed / 100.0f);
        EXPECT_EQ(rig.save->currentCarIndex, c.index) << "every car shown is the stored choice";
        EXPECT_EQ(ShowroomRig::stored().currentCarIndex, c.index);
    }
}

TEST(Showroom, LockStateBuyAndMoney) {
    struct Case {
        const char* name;
        int money;
        int steps;  // right from car 0
        bool buy;   // press Buy
        const char* price;
        // buyUsable only counts when buyShown is true, because a hidden button can't be looked up.
        bool buyShown, buyUsable, nextShown, unlocked;
        int moneyAfter;
    };
    // The table fixes the prices of cars 1, 4, 5 and 10 at 2000, 5000, 4000 and 20000: car 10
    // leaves 30000 of 50000. Cars 4 and 5 show that the price belongs to the car on display and
    // doesn't simply grow with the index.
    const Case cases[] = {
        {"car 0 is unlocked from the start", 0, 0, false, "UNLOCKED", false, false, true, true, 0},
        {"a locked car shows its price and Buy, no Next", 0, 1, false, "2000$", true, false, false, false, 0},
        {"too little money: Buy unusable and buying does nothing", 1999, 1, true, "2000$", true, false, false, false, 1999},
        {"exactly enough: buying leaves nothing", 2000, 1, true, "UNLOCKED", false, false, true, true, 0},
        {"plenty: the price comes off", 50000, 10, true, "UNLOCKED", false, false, true, true, 30000},
        {"car 5 costs less than cars 2 to 4", 4000, 5, true, "UNLOCKED", false, false, true, true, 0},
        {"car 4 does not come at car 5's price", 4000, 4, true, "5000$", true, false, false, false, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowroomRig rig([&](SaveManager& s) { s.money = c.money; });
        for (int i = 0; i < c.steps; ++i) rig.press("CarNextButton");
        // Lets the showroom match the Buy button to the money before it is used.
        rig.e.frame(kFrame);
        if (c.buy) {
            // Called directly, because with 1999 the button is unusable and a press would not get
            // this far. The method has to refuse by itself.
            rig.display->BuyCar();
            rig.e.frame(kFrame);
        }
        EXPECT_EQ(rig.price(), c.price);
        EXPECT_EQ(rig.display->buyShown(), c.buyShown);
        if (c.buyShown) { EXPECT_EQ(rig.button("BuyCarButton").interactable(), c.buyUsable); }
        EXPECT_EQ(rig.display->nextShown(), c.nextShown);
        EXPECT_EQ(rig.save->money, c.moneyAfter);
        // Asks the save data, while the two checks before it look at the buttons, so display and
        // data must agree.
        EXPECT_EQ(CarDisplay::isUnlocked(*rig.save, c.steps), c.unlocked);
        const auto file = ShowroomRig::stored();
        EXPECT_EQ(file.money, c.moneyAfter);
        // The list is optional in the record, so it has to be present before it is indexed.
        ASSERT_TRUE(file.carsUnlocked);
        EXPECT_EQ((*file.carsUnlocked)[static_cast<size_t>(c.steps)], c.unlocked);
        EXPECT_EQ(file.currentCarIndex, c.steps) << "a locked car shown is still the stored choice";
    }
}

TEST(Showroom, BuyButtonBecomesUsableOnTheFrameTheMoneySuffices) {
    ShowroomRig rig;
    rig.press("CarNextButton");
    rig.e.frame(kFrame);
    EXPECT_FALSE(rig.button("BuyCarButton").interactable());
    // An unusable button refuses the press and runs nothing.
    EXPECT_FALSE(rig.press("BuyCarButton"));
    // Set behind the showroom's back, with no event or call to tell it. It has to notice by
    // looking at the money on the next frame.
    rig.save->money = 2000;
    rig.e.frame(kFrame);
    EXPECT_TRUE(rig.press("BuyCarButton"));
    EXPECT_TRUE(rig.display->nextShown());
    EXPECT_EQ(rig.save->money, 0);
}

TEST(Showroom, NextHidesTheShowroomAndOpensTheMapScreen) {
    ShowroomRig rig;
    // Car 0 is unlocked from the start, so Next is on screen as soon as the rig is ready.
    EXPECT_TRUE(rig.press("NextButton"));
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_TRUE(rig.mapMenu->activeSelf());
}

TEST(Showroom, StepsInOneFrameLeaveOneModelOnTheTurntable) {
    ShowroomRig rig;
    // The second round goes on from the first: 2 steps show car 2, and 5 more show car 7.
    for (int steps : {2, 5}) {
        SCOPED_TRACE(steps);
        for (int i = 0; i < steps; ++i) rig.display->CarSelector(1);
        // Old models must leave the turntable at once. If they waited for the end of the frame,
        // two steps would leave three children here.
        EXPECT_EQ(rig.turntable->childCount(), 1u) << "before the end of the frame";
        EXPECT_EQ(rig.display->modelsOnTurntable(), 1);
        rig.e.frame(kFrame);
        ASSERT_NE(rig.model(), nullptr);
        // The model on show must be switched on, although the stored one it comes from is not.
        EXPECT_TRUE(rig.model()->activeSelf());
        EXPECT_EQ(rig.model()->name(), cars()[static_cast<size_t>(rig.display->shownCarIndex())].carName);
    }
}

TEST(Showroom, CarModelsStayStoredInactive) {
    ShowroomRig rig;
    const auto* assets = rig.panel->getComponent<content::CarAssets>();
    ASSERT_EQ(assets->cars.size(), 11u);
    // The showroom has already shown car 0 by now, so this also proves that showing a car doesn't
    // switch on the stored model.
    for (const game::CarSO& car : assets->cars) EXPECT_FALSE(car.carModel.active()) << car.carName;
}

TEST(Showroom, CarChangerOpensOnTheSavedCarAndSwapsBuyAndPlay) {
    struct Case {
        const char* name;
        int saved;
        // Only the first flags are given; cars past the end of the list count as locked.
        std::vector<bool> unlocked;
        int step;
        int index;
        bool buyShown;
    };
    const Case cases[] = {
        {"saved car 3, locked", 3, {true}, 0, 3, true},
        {"saved car 3, bought", 3, {true, false, false, true}, 0, 3, false},
        {"from 10 a step right wraps to 0", 10, {true}, 1, 0, false},
        {"from 0 a step left wraps to 10", 0, {true}, -1, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowroomRig rig([&](SaveManager& s) {
            s.currentCarIndex = c.saved;
            // Padded to all eleven cars, so {true} means that car 0 is open and the other ten are
            // locked.
            std::vector<bool> flags(11, false);
            for (size_t i = 0; i < c.unlocked.size(); ++i) flags[i] = c.unlocked[i];
            s.carsUnlocked = flags;
        });
        // The showroom replaced the saved choice with its own first car when it opened.
        rig.save->currentCarIndex = c.saved;
        engine::Scene& s = rig.e.scenes().active();
        // Opened a second time on a running engine, so the changer gets its cars, display and
        // buttons before it wakes.
        rig.e.beginConstruction();
        auto& obj = s.createObject("CarChanger");
        auto& changer = obj.addComponent<game::CarChanger>();
        // Uses the panel's own car list, so changer and showroom share the same cars in the same
        // order.
        changer.scriptableObjects = rig.panel->getComponent<content::CarAssets>()->pointers();
        changer.carDisplay = rig.display;
        changer.buyBtn = &s.createObject("ChangerBuy").addComponent<engine::Button>();
        changer.playBtn = &s.createObject("ChangerPlay").addComponent<engine::Button>();
        rig.e.endConstruction();
        // On this frame the changer starts and picks up the saved car.
        rig.e.frame(kFrame);
        EXPECT_EQ(game::CarChanger::Instance, &changer);
        // The first two cases pass 0, which must leave the saved car on show.
        changer.CarSelector(c.step);
        EXPECT_EQ(changer.currentCarIndex, c.index);
        EXPECT_EQ(rig.name(), cars()[static_cast<size_t>(c.index)].carName);
        // Of the two buttons exactly one is on: Buy for a locked car, Play for an open one.
        EXPECT_EQ(changer.buyBtn->gameObject().activeSelf(), c.buyShown);
        EXPECT_EQ(changer.playBtn->gameObject().activeSelf(), !c.buyShown);
        EXPECT_EQ(ShowroomRig::stored().currentCarIndex, c.index);
    }
}

// Counts the creations of the car it sits on.
class WakeProbe : public engine::Script {
public:
    // Shared by all probes, so each case has to set it back to 0 first.
    static inline int created = 0;
    // Runs only for a car whose object really wakes, which makes the count a measure of how many
    // did.
    void onCreate() override { ++created; }
};

TEST(SelectedCarPlay, SwitchesOnOnlyTheChosenCarAndNoOtherEverWakes) {
    struct Case {
        const char* name;
        int saved;
        int chosen;
    };
    // An index outside 0 to 10 gives car 0 and not the nearest car: 11 becomes 0, not 10.
    const Case cases[] = {
        {"the first car", 0, 0},       {"a middle car", 3, 3},          {"the last car", 10, 10},
        {"below the list: car 0", -1, 0}, {"past the list: car 0", 11, 0}, {"an edited save: car 0", 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        engine::Engine e;
        game::GameExecutionOrder::install();
        engine::Scene& s = e.scenes().active();
        e.beginConstruction();
        auto& save = s.createObject("SaveManager").addComponent<SaveManager>();
        // Ends a first round of construction for the save data alone, so it is awake before the
        // index is set and before the choice reads it.
        e.endConstruction();
        save.currentCarIndex = c.saved;
        // Reset before any car is built, so the count covers this case only.
        WakeProbe::created = 0;
        e.beginConstruction();
        auto& choice = s.createObject("SelectedCarPlay").addComponent<game::SelectedCarPlay>();
        for (int i = 0; i < 11; ++i) {
            auto& car = s.createObject("PlayerCar" + std::to_string(i));
            // The cars share one tag, so the lookup by tag below can only give the right one if
            // the others are off.
            car.setTag("Player");
            car.addComponent<WakeProbe>();
            choice.playerCarsArray.push_back(&car);
        }
        e.endConstruction();
        e.frame(kFrame);
        EXPECT_EQ(choice.chosenIndex(), c.chosen);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(choice.playerCarsArray[static_cast<size_t>(i)]->activeSelf(), i == c.chosen) << i;
        // Exactly one creation means the other cars were switched off before they could wake, not
        // switched off afterwards.
        EXPECT_EQ(WakeProbe::created, 1);
        // Code that looks for the player by tag must find the chosen car and no other.
        EXPECT_EQ(engine::GameObject::findWithTag("Player"), choice.playerCarsArray[static_cast<size_t>(c.chosen)]);
        // The static lookup takes the number of cars and must apply the same range rule as the
        // component.
        EXPECT_EQ(game::SelectedCarPlay::savedChoice(11), c.chosen);
    }
}

// Each drive value follows its rating: of two cars, the one rated higher is faster, steers
// sharper and grips harder, or brakes harder; car 0 drives as the tuning's car.
TEST(CarCatalog, DriveValuesFollowTheRatings) {
    const content::Tuning::Car base = content::Tuning::standard().car;
    struct Rating {
        const char* name;
        // Names the rating field to compare by, so one loop can serve speed, handling and braking.
        float content::CarCatalog::Car::*rating;
        std::function<float(const content::Tuning::Car&)> value;
    };
    // Each value is arranged so that higher means better. The brake value is negated, because a
    // car that brakes harder has the lower brakeSpeed.
    const Rating ratings[] = {
        {"speed: accelSpeed", &content::CarCatalog::Car::carSpeed, [](const auto& t) { return t.accelSpeed; }},
        {"handling: wheelsTurnAngle", &content::CarCatalog::Car::carHandling, [](const auto& t) { return t.wheelsTurnAngle; }},
        {"handling: frontTraction", &content::CarCatalog::Car::carHandling, [](const auto& t) { return t.frontTraction; }},
        {"handling: rearTraction", &content::CarCatalog::Car::carHandling, [](const auto& t) { return t.rearTraction; }},
        {"braking: brakeSpeed", &content::CarCatalog::Car::carBraking, [](const auto& t) { return -t.brakeSpeed; }},
    };
    ASSERT_EQ(cars().size(), 11u);
    for (const Rating& r : ratings) {
        SCOPED_TRACE(r.name);
        // Compared exactly, so tuning car 0 must give back the base value itself without any
        // rounding error.
        EXPECT_EQ(r.value(content::CarCatalog::tuned(base, cars()[0])), r.value(base));
        // Goes through all ordered pairs of the eleven cars. Cars with equal ratings, and a car
        // against itself, fail the strict comparison and are skipped, so ties demand no order.
        for (const auto& a : cars())
            for (const auto& b : cars())
                if (a.*r.rating > b.*r.rating) {
                    EXPECT_GT(r.value(content::CarCatalog::tuned(base, a)), r.value(content::CarCatalog::tuned(base, b)))
                        << a.carName << " over " << b.carName;
                }
    }
    const auto car0 = content::CarCatalog::tuned(base, cars()[0]);
    // The wheel points are not tied to a rating, so they must pass through the tuning unchanged.
    EXPECT_EQ(car0.wheelPoints, base.wheelPoints);
}

}  // namespace game_front_end_showroom_test
