#include "content/ui/ShowroomPanel.h"

#include <string>

#include "content/data/CarCatalog.h"
#include "content/data/Tuning.h"
#include "content/models/PlayerCarTemplate.h"
#include "content/ui/CarAssets.h"
#include "content/ui/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/CarDisplay.h"

namespace content {

namespace {

using W = MenuWidgets;

// A rating bar: its caption above a dark track with the filled bar over it.
engine::Image& ratingBar(engine::GameObject& parent, const std::string& name, const std::string& caption, float y,
                         const glm::vec4& fill) {
    auto& g = W::node(parent, name);
    W::place(g, glm::vec2(0.5f, 1.0f), glm::vec2(0, y), glm::vec2(300, 52));
    auto& cap = W::node(g, name + "Caption");
    cap.addComponent<engine::RectTransform>().stretch(0, 22, 0, 0);
    W::label(cap, caption, 18, engine::TextAnchor::MiddleLeft, glm::vec4(0.78f, 0.82f, 0.88f, 1.0f));
    auto& track = W::node(g, name + "Track");
    track.addComponent<engine::RectTransform>().stretch(0, 2, 0, 32);
    W::panel(track, glm::vec4(0, 0, 0, 0.6f));
    auto& bar = W::node(g, name + "Fill");
    bar.addComponent<engine::RectTransform>().stretch(0, 2, 0, 32);
    auto& img = W::panel(bar, fill);
    img.setFilled(true);
    img.setFillAmount(0.0f);
    return img;
}

}  // namespace

engine::GameObject& ShowroomPanel::build(engine::Scene&, engine::GameObject& canvas, engine::GameObject& mapDisplayMenu,
                                         engine::GameObject& carContainer) {
    auto& root = W::node(canvas, "CarSelectionMenu");
    root.addComponent<engine::RectTransform>().stretch();

    // The car's card on the left.
    auto& card = W::node(root, "CarCard");
    // Low enough to clear the title, which stays at the top of the showroom.
    W::place(card, glm::vec2(0.0f, 0.5f), glm::vec2(40, 0), glm::vec2(340, 400));
    W::panel(card, glm::vec4(0.06f, 0.08f, 0.11f, 0.82f));
    auto& title = W::node(card, "CarName");
    W::place(title, glm::vec2(0.5f, 1.0f), glm::vec2(0, -40), glm::vec2(310, 52));
    engine::Text& name = W::label(title, "", 30, engine::TextAnchor::MiddleCenter, W::kWhite);
    auto& priceObj = W::node(card, "CarPrice");
    W::place(priceObj, glm::vec2(0.5f, 1.0f), glm::vec2(0, -92), glm::vec2(310, 44));
    engine::Text& price = W::label(priceObj, "", 26, engine::TextAnchor::MiddleCenter, W::kAccent);
    engine::Image& speed = ratingBar(card, "CarSpeed", "SPEED", -160, glm::vec4(0.95f, 0.42f, 0.16f, 1.0f));
    engine::Image& handling = ratingBar(card, "CarHandling", "HANDLING", -230, glm::vec4(0.22f, 0.72f, 0.95f, 1.0f));
    engine::Image& braking = ratingBar(card, "CarBraking", "BRAKING", -300, glm::vec4(0.4f, 0.88f, 0.38f, 1.0f));

    // Arrows either side of the turntable, at the foot of the screen; buy and go on at the right.
    // The row spans the screen, so on a wide one Buy and Next stay at the right edge over the
    // money while the arrows keep to the turntable in the middle.
    auto& foot = W::node(root, "CarButtons");
    auto& row = foot.addComponent<engine::RectTransform>();
    row.place(glm::vec2(0.0f, 0.0f), glm::vec2(0.5f, 0.0f), glm::vec2(0, 70), glm::vec2(0, 100));
    row.setAnchors(glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f));
    engine::Button& prev = W::button(foot, "CarPrevButton", "<", glm::vec2(-150, 0), glm::vec2(90, 64));
    engine::Button& next = W::button(foot, "CarNextButton", ">", glm::vec2(150, 0), glm::vec2(90, 64));
    const glm::vec2 right(1.0f, 0.5f), centre(0.5f);
    engine::Button& buy = W::button(foot, "BuyCarButton", "BUY", right, centre, glm::vec2(-170, 0), glm::vec2(240, 64));
    engine::Button& go = W::button(foot, "NextButton", "NEXT", right, centre, glm::vec2(-170, 0), glm::vec2(240, 64));
    go.gameObject().addComponent<engine::DefaultButton>();  // never Buy: Return must not spend money

    // The eleven cars, their models stored inactive.
    auto& assets = root.addComponent<CarAssets>();
    const Tuning& tuning = Tuning::standard();
    for (const CarCatalog::Car& c : CarCatalog::standard()) {
        game::CarSO so;
        so.carIndex = c.carIndex;
        so.carName = c.carName;
        so.carDescription = c.carDescription;
        so.carSpeed = c.carSpeed;
        so.carHandling = c.carHandling;
        so.carBraking = c.carBraking;
        so.carModel = PlayerCarTemplate::model(tuning, c.carIndex);
        assets.cars.push_back(std::move(so));
    }

    auto& display = root.addComponent<game::CarDisplay>();
    display.carName = &name;
    display.carPrice = &price;
    display.carSpeed = &speed;
    display.carHandling = &handling;
    display.carBraking = &braking;
    display.carContainer = &carContainer.transform();
    display.mapDisplayMenu = &mapDisplayMenu;
    display.carDisplayMenu = &root;
    display.scriptableObjects = assets.pointers();
    display.carDisplay = &display;
    display.nextBtn = &go;
    display.buyBtn = &buy;
    game::CarDisplay* d = &display;
    prev.onClick.addPersistentListener([d] { d->CarSelector(-1); }, d);
    next.onClick.addPersistentListener([d] { d->CarSelector(1); }, d);
    buy.onClick.addPersistentListener([d] { d->BuyCar(); }, d);
    go.onClick.addPersistentListener([d] { d->NextButton(); }, d);
    return root;
}

}  // namespace content
