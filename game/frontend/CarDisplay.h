#pragma once

#include <vector>

#include "engine/core/Script.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct CarSO;
class SaveManager;

// The car showroom: shows one car at a time on the turntable (a copy of its model, its name,
// price and rating bars), steps through the cars with wrap-around, buys the shown car when the
// money suffices and leads on to the map screen. Every car shown becomes the stored choice.
class CarDisplay : public engine::Script {
public:
    static constexpr int kPrices[] = {0, 2000, 5000, 5000, 5000, 4000, 6000, 8000, 10000, 15000, 20000};

    engine::Text* carName = nullptr;
    engine::Text* carDescription = nullptr;  // not written
    engine::Text* carPrice = nullptr;
    engine::Image* carSpeed = nullptr;
    engine::Image* carHandling = nullptr;
    engine::Image* carBraking = nullptr;
    engine::GameObject* lockIcon = nullptr;  // not used
    engine::Transform* carContainer = nullptr;
    engine::GameObject* mapDisplayMenu = nullptr;
    engine::GameObject* carDisplayMenu = nullptr;
    std::vector<CarSO*> scriptableObjects;
    CarDisplay* carDisplay = nullptr;
    int currentCarIndex = 0;
    engine::Button* nextBtn = nullptr;
    engine::Button* buyBtn = nullptr;
    std::vector<int> carPrices{std::begin(kPrices), std::end(kPrices)};

    void onStart() override;
    void onFrame() override;

    void CarSelector(int value);
    void BuyCar();
    void NextButton();
    void DisplayCar(CarSO& carSO);
    void UpdateUI();

    // A car index past the stored flags counts as locked.
    static bool isUnlocked(const SaveManager& save, int index);

    // What the showroom shows, for scripted runs and their report.
    int shownCarIndex() const { return currentCarIndex; }
    bool buyShown() const;
    bool nextShown() const;
    // The live copies on the turntable (one after any number of steps).
    int modelsOnTurntable() const;

private:
    int priceAt(int index) const;
};

}  // namespace game
