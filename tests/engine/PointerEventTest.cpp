/*
 * Feeds simulated touches and mouse movement to the UI and checks which widgets hear about it, and
 * in which order. A test queues pointer changes through input(), and frame() turns them into
 * enter, exit and click events. Triggers and listeners then append lines to the shared log, which
 * take() returns and empties, so an expectation covers just what happened since the last one.
 * Raycasts and clicks by name go straight to events() and need no frame. The last test does
 * without the fixture: it builds its own engine and checks how a widget tree becomes a draw list.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiDrawList.h"
#include "support/UiFixture.h"

namespace engine_pointer_event_test {

using engine::Button;
using engine::EventTrigger;
using engine::EventTriggerType;
using engine::GameObject;
using engine::PointerEventData;
using testsupport::Lines;

// Fingers use ids from 0 up; this id stands for the mouse, whose hover outlives a button release,
// where a lifted finger's hover ends.
constexpr int kMouse = PointerEventData::kMouse;

// Touch controls side by side, as the driving HUD has them.
class TouchControls : public testsupport::UiFixture {
protected:
    // Both pointers are borrowed from the scene. Once a test destroys an object or loads a scene
    // again, they must not be followed any more.
    GameObject* gas = nullptr;
    GameObject* brake = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        // Brake spans x 900 to 1050 and Gas 1060 to 1210, so they don't overlap and a point is
        // over one of them at most.
        brake = &image("Brake", 900, 40, 150, 150);
        gas = &image("Gas", 1060, 40, 150, 150);
        logTrigger(*gas);
        logTrigger(*brake);
    }
};

TEST_F(TouchControls, FingerSlidingOntoAnotherControlExitsThenEntersAndLiftingExits) {
    input().pointerDown(0, centre(*gas));
    frame();
    EXPECT_EQ(take(), (Lines{"Gas.enter"}));
    input().pointerMove(0, centre(*gas) + glm::vec2(10, 5));  // still on the control
    frame();
    EXPECT_EQ(take(), Lines{});
    // The finger jumps across the gap between two frames, so both changes fall into one frame, and
    // the exit has to come before the enter.
    input().pointerMove(0, centre(*brake));
    frame();
    EXPECT_EQ(take(), (Lines{"Gas.exit", "Brake.enter"}));
    input().pointerUp(0, centre(*brake));
    frame();
    EXPECT_EQ(take(), (Lines{"Brake.exit"}));
    // The lift must erase the finger's state as well as send the exit, or a later touch with id 0
    // would start out with Brake as its old hover.
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_EQ(events().hoveredBy(0), nullptr);
}

TEST_F(TouchControls, FingersAreIndependent) {
    // Gas held, then Brake touched and released: the lift exits Brake only.
    input().pointerDown(0, centre(*gas));
    frame();
    input().pointerDown(1, centre(*brake));
    frame();
    EXPECT_EQ(input().touchCount(), 2);
    input().pointerUp(1, centre(*brake));
    frame();
    EXPECT_EQ(take(), (Lines{"Gas.enter", "Brake.enter", "Brake.exit"}));
    // Hover is kept per pointer id, so finger 0 still holds Gas after finger 1 has gone.
    EXPECT_EQ(events().hoveredBy(0), gas);
}

TEST_F(TouchControls, MouseHoverEntersAndLeavingExits) {
    input().pointerMove(kMouse, centre(*gas));
    frame();
    input().pointerDown(kMouse, centre(*gas));
    input().pointerUp(kMouse, centre(*gas));
    frame();
    EXPECT_EQ(take(), (Lines{"Gas.enter"}));  // releasing the button does not leave
    input().pointerMove(kMouse, {640, 100});  // empty screen
    frame();
    EXPECT_EQ(take(), (Lines{"Gas.exit"}));
    input().pointerMove(kMouse, centre(*brake));
    frame();
    // No position is given here: the exit comes from the pointer going away, not from a raycast
    // that hits something else.
    input().mouseLeft();
    frame();
    EXPECT_EQ(take(), (Lines{"Brake.enter", "Brake.exit"}));
}

TEST_F(TouchControls, ChildWidgetsBubbleWithoutLeavingTheirParent) {
    // The icon covers 40 to 110 of Gas's 150 on both axes. The first touch, 60 below the centre at
    // 75, lands at 15 and so on Gas alone.
    GameObject& icon = image("GasIcon", 40, 40, 70, 70, gas);
    logTrigger(icon);
    input().pointerDown(0, centre(*gas) + glm::vec2(-60, -60));  // the control's corner
    frame();
    input().pointerMove(0, centre(icon));
    frame();
    input().pointerMove(0, centre(*brake));
    frame();
    // Entering the icon sends no Gas.exit, because the parent still contains the pointer. Leaving
    // both runs from the inner widget outwards, before Brake is entered.
    EXPECT_EQ(take(), (Lines{"Gas.enter", "GasIcon.enter", "GasIcon.exit", "Gas.exit", "Brake.enter"}));
}

TEST_F(TouchControls, WidgetsMovingUnderARestingPointerEnterAndExit) {
    // The mouse moves just this once. Later frames bring no input, so the hover has to be worked
    // out anew against the widgets as they stand. Popup, 600 to 680 by 320 to 400, appears with
    // its centre under the pointer.
    input().pointerMove(kMouse, {640, 360});
    frame();
    GameObject& popup = image("Popup", 600, 320, 80, 80);
    logTrigger(popup);
    frame();
    popup.setActive(false);
    frame();
    popup.setActive(true);
    frame();
    // The inactive object hears nothing, so its exit is lost; showing it again enters again.
    EXPECT_EQ(take(), (Lines{"Popup.enter", "Popup.enter"}));
}

TEST_F(TouchControls, DestroyedOrUnloadedWidgetsAreForgottenSafely) {
    input().pointerDown(0, centre(*gas));
    frame();
    // The finger is still down on Gas when it goes. No Gas.exit is expected, and the next move
    // must not compare against the dead object.
    engine.destroy(*gas);
    frame();
    input().pointerMove(0, centre(*brake));
    frame();
    EXPECT_EQ(take(), (Lines{"Gas.enter", "Brake.enter"}));
    engine.scenes().loadNow(0);  // a fresh scene under the same finger
    // A literal point, since brake belonged to the scene just replaced and centre(*brake) would
    // read a dead object.
    input().pointerMove(0, {5, 5});
    frame();
    EXPECT_EQ(take(), Lines{});
}

// Which widget a point hits when several overlap.
class Topmost : public testsupport::UiFixture {};

TEST_F(Topmost, TheWidgetDrawnLastWins) {
    GameObject& back = image("Back", 100, 100, 400, 400);
    GameObject& front = image("Front", 200, 200, 100, 100);
    GameObject& child = image("Child", 0, 0, 50, 50, &back);  // drawn after its parent, before Front
    // Label has exactly Front's rectangle and is created later, so it would win the first raycast
    // if it were still a target.
    GameObject& passThrough = image("Label", 200, 200, 100, 100);
    passThrough.getComponent<engine::Image>()->setRaycastTarget(false);
    // Taken up front so that later checks can aim at the same spots with Front inactive. Front's
    // centre is 250,250; Child's is 125,125, as its 0,0 counts from Back's corner at 100,100.
    const glm::vec2 onFront = centre(front);
    const glm::vec2 onChild = centre(child);
    EXPECT_EQ(&events().raycast(onFront)->gameObject(), &front);
    EXPECT_EQ(&events().raycast(onChild)->gameObject(), &child);
    // Back's centre 300,300 plus 150 gives 450,450: inside Back, which reaches 500, and beyond
    // Front, which ends at 300.
    EXPECT_EQ(&events().raycast(centre(back) + glm::vec2(150, 150))->gameObject(), &back);
    EXPECT_EQ(events().raycast({5, 5}), nullptr);

    front.setActive(false);
    EXPECT_EQ(&events().raycast(onFront)->gameObject(), &back);
    front.setActive(true);
    front.getComponent<engine::Image>()->setEnabled(false);
    EXPECT_EQ(&events().raycast(onFront)->gameObject(), &back);

    // A canvas with a higher sorting order covers one created after it.
    GameObject& overlay = scene->createObject("Overlay");
    overlay.addComponent<engine::Canvas>().setSortingOrder(10);
    GameObject& cover = image("Cover", 0, 0, 1280, 720, &overlay);
    // Fills the same area on the fixture's canvas and is created last, so it would win by creation
    // order alone; the sorting order has to count first.
    image("Later", 0, 0, 1280, 720);
    EXPECT_EQ(&events().raycast(onChild)->gameObject(), &cover);
    // Disabling the canvas takes Cover out of the raycast, though Cover itself stays active and
    // enabled.
    overlay.getComponent<engine::Canvas>()->setEnabled(false);
    EXPECT_EQ(events().raycast(onChild)->gameObject().name(), "Later");
}

// Buttons and their listeners.
class Buttons : public testsupport::UiFixture {};

TEST_F(Buttons, ClickNeedsDownAndUpOnTheSameUsableButton) {
    GameObject& play = button("Play", 100, 100, 200, 80);
    GameObject& quit = button("Quit", 100, 300, 200, 80);
    Button& b = *play.getComponent<Button>();

    input().pointerDown(0, centre(play));
    frame();
    EXPECT_EQ(b.look(), Button::Look::Pressed);
    input().pointerUp(0, centre(play));
    frame();
    EXPECT_EQ(take(), (Lines{"Play.click"}));
    EXPECT_EQ(b.look(), Button::Look::Normal);  // the finger is gone

    // Press and release fall into one frame but on different buttons, so the release must be
    // compared with the button that was pressed.
    input().pointerDown(0, centre(play));
    input().pointerUp(0, centre(quit));
    frame();
    EXPECT_EQ(take(), Lines{});

    b.setInteractable(false);
    EXPECT_EQ(b.look(), Button::Look::Disabled);
    input().pointerDown(kMouse, centre(play));
    input().pointerUp(kMouse, centre(play));
    frame();
    EXPECT_TRUE(events().click("Play"));  // found, but unusable: nothing runs
    // press() tells whether the click took effect, while click() tells whether a button that takes
    // clicks was found.
    EXPECT_FALSE(b.press());
    EXPECT_EQ(take(), Lines{});
    b.setInteractable(true);
    b.setEnabled(false);  // a disabled button takes no clicks at all
    EXPECT_FALSE(events().click("Play"));
    EXPECT_EQ(take(), Lines{});
    // No frame runs before the look is checked, so the highlight comes from the hover kept since
    // the mouse went over Play, not from a new enter.
    b.setEnabled(true);
    EXPECT_EQ(b.look(), Button::Look::Highlighted);  // the mouse rests on it
    input().pointerDown(kMouse, centre(play));
    frame();
    EXPECT_EQ(b.look(), Button::Look::Pressed);
    input().pointerUp(kMouse, centre(play));
    frame();
    EXPECT_EQ(b.look(), Button::Look::Highlighted);  // the mouse still rests on it
    EXPECT_EQ(take(), (Lines{"Play.click"}));
}

TEST_F(Buttons, ListenersAddedAndRemoved) {
    // A bare Button on an image, because button() would add its own "Play.click" line to the log.
    GameObject& obj = image("Play", 0, 0, 100, 100);
    Button& b = obj.addComponent<Button>();
    b.onClick.addPersistentListener([this] { log.push_back("scene"); });
    const auto first = b.onClick.addListener([this] { log.push_back("first"); });
    b.onClick.addListener([this] { log.push_back("second"); });
    // Three listeners are registered, but the persistent one is not counted.
    EXPECT_EQ(b.onClick.listenerCount(), 2u);
    b.onClick.invoke();
    EXPECT_EQ(take(), (Lines{"scene", "first", "second"}));

    EXPECT_TRUE(b.onClick.removeListener(first));
    EXPECT_FALSE(b.onClick.removeListener(first));
    b.press();
    EXPECT_EQ(take(), (Lines{"scene", "second"}));

    b.onClick.removeAllListeners();  // run-time listeners only
    b.onClick.addListener([this] { log.push_back("rebound"); });
    b.press();
    EXPECT_EQ(take(), (Lines{"scene", "rebound"}));

    // A listener whose owner is destroyed is dropped; one may rebind the button while it runs.
    GameObject& ownerObj = scene->createObject("Owner");
    auto& owner = ownerObj.addComponent<engine::Canvas>();
    b.onClick.removeAllListeners();
    b.onClick.addListener([this] { log.push_back("owned"); }, &owner);
    b.onClick.addListener([this, &b] {
        log.push_back("rebinding");
        // The lambda removes itself and then still reads b and this from its captures, so its
        // closure has to outlive the removal. The listener added here waits for the next press,
        // which is why the two presses log "rebinding" and "new" in turn.
        b.onClick.removeAllListeners();
        b.onClick.addListener([this] { log.push_back("new"); });
    });
    engine.destroy(ownerObj);
    frame();
    b.press();
    b.press();
    EXPECT_EQ(take(), (Lines{"scene", "rebinding", "scene", "new"}));
}

TEST_F(Buttons, ByNameFindsActiveObjectsAndPaths) {
    GameObject& pause = scene->createObject("PauseMenu", canvas);
    button("MainMenuButton", 0, 0, 100, 100, &pause);
    GameObject& crash = scene->createObject("CrashMenu", canvas);
    GameObject& buttons = scene->createObject("Buttons", &crash);
    button("MainMenuButton", 0, 0, 100, 100, &buttons).getComponent<Button>()->onClick.addListener(
        [this] { log.push_back("crash"); });
    image("MainMenuButton", 0, 0, 10, 10);  // same name, not a button
    pause.setActive(false);

    // Three objects bear this name: PauseMenu's is hidden and the plain image has no Button, which
    // leaves CrashMenu's.
    EXPECT_TRUE(events().click("MainMenuButton"));
    EXPECT_EQ(take(), (Lines{"MainMenuButton.click", "crash"}));
    EXPECT_TRUE(events().click("CrashMenu/Buttons/MainMenuButton"));
    EXPECT_TRUE(events().click("CrashMenu/MainMenuButton")) << "a deeper descendant";
    EXPECT_EQ(take(), (Lines{"MainMenuButton.click", "crash", "MainMenuButton.click", "crash"}));
    buttons.setActive(false);
    EXPECT_FALSE(events().click("CrashMenu/MainMenuButton")) << "only through active objects";
    buttons.setActive(true);
    EXPECT_FALSE(events().click("PauseMenu/MainMenuButton"));  // hidden
    EXPECT_FALSE(events().click("Nothing"));
    EXPECT_FALSE(events().click("Canvas"));  // exists, but takes no clicks
    // Empties the log so that the trigger check below sees its own lines alone.
    take();

    GameObject& gas = image("Gas", 0, 0, 10, 10);
    logTrigger(gas);
    EXPECT_TRUE(events().pointerEnter("Gas"));
    EXPECT_TRUE(events().pointerExit("Gas"));
    EXPECT_FALSE(events().pointerEnter("Brake"));
    EXPECT_EQ(take(), (Lines{"Gas.enter", "Gas.exit"}));
}

// EventTrigger entries.
class Triggers : public testsupport::UiFixture {};

TEST_F(Triggers, SceneEntriesRunFirstThenRunTimeOnesInOrder) {
    // Entries added while the builder runs count as the scene's own, those added after loadNow as
    // run-time ones. Gas has no placed rectangle and fills the canvas, so the screen's centre hits
    // it.
    engine.scenes().registerScene(1, "Built", [this](engine::Scene& s) {
        GameObject& c = s.createObject("Canvas");
        c.addComponent<engine::Canvas>();
        GameObject& gas = s.createObject("Gas", &c);
        gas.addComponent<engine::Image>();
        auto& t = gas.addComponent<EventTrigger>();
        t.addEntry(EventTriggerType::PointerEnter, [this] { log.push_back("scene-enter"); });
        t.addEntry(EventTriggerType::PointerExit, [this] { log.push_back("scene-exit"); });
    });
    engine.scenes().loadNow(1);
    auto* t = GameObject::find("Gas")->getComponent<EventTrigger>();
    t->addEntry(EventTriggerType::PointerEnter, [this] { log.push_back("game-enter"); });
    t->addEntry(EventTriggerType::PointerExit, [this] { log.push_back("game-exit"); });
    t->addEntry(EventTriggerType::PointerEnter, [this] { log.push_back("game-enter-2"); });

    // Touch and lift share a frame, yet both enter and exit arrive: queued changes are not
    // collapsed into the last state.
    input().pointerDown(0, {640, 360});
    input().pointerUp(0, {640, 360});
    frame();
    EXPECT_EQ(take(), (Lines{"scene-enter", "game-enter", "game-enter-2", "scene-exit", "game-exit"}));

    t->setEnabled(false);
    // True means the object was found; its disabled trigger still runs no entries.
    EXPECT_TRUE(events().pointerEnter("Gas"));
    EXPECT_EQ(take(), Lines{});
}

TEST(DrawList, ButtonTintAndOrderFollowTheHierarchy) {
    engine::Engine engine;
    engine.scenes().registerScene(0, "S", [](engine::Scene& s) {
        GameObject& c = s.createObject("Canvas");
        c.addComponent<engine::Canvas>();
        GameObject& panel = s.createObject("Panel", &c);
        panel.addComponent<engine::Image>().setColor({0, 0, 1, 1});
        GameObject& b = s.createObject("Button", &panel);
        b.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
        b.addComponent<engine::Image>();
        b.addComponent<Button>().setInteractable(false);
        GameObject& label = s.createObject("Label", &b);
        label.addComponent<engine::Text>().setFontSize(20);
        s.createObject("Hidden", &panel).addComponent<engine::Image>();
        GameObject::find("Hidden")->setActive(false);
    });
    engine.scenes().loadNow(0);
    // The layout is made for 1280 by 720, so this size scales it by 1.5. Button's 200 by 100
    // becomes 300 by 150, centred at (1920 - 300) / 2 = 810 and (1080 - 150) / 2 = 465, and the
    // font size goes from 20 to 30.
    engine::Screen::setSize(1920, 1080);
    const auto items = engine::UiDrawList::collect();
    // Hidden is inactive and the canvas draws nothing itself, which leaves three items. The test
    // stops here on another count, as the indexing below relies on it.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].image->gameObject().name(), "Panel");
    EXPECT_EQ(items[0].rect, (engine::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(items[1].image->gameObject().name(), "Button");
    EXPECT_EQ(items[1].rect, (engine::Rect{810, 465, 300, 150}));
    EXPECT_EQ(items[1].color, Button::Colors{}.disabled);
    EXPECT_NE(items[1].button, nullptr);
    ASSERT_NE(items[2].text, nullptr);
    EXPECT_FLOAT_EQ(items[2].fontPixels, 30.0f);
    // Just the button's own image carries the button; a label inside it does not.
    EXPECT_EQ(items[2].button, nullptr);
}

}  // namespace engine_pointer_event_test
