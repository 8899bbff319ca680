// Menus by keys and pad: the focus among the buttons on screen, pressing it and the back button.
#include <gtest/gtest.h>

#include "engine/ui/CancelButton.h"
#include "engine/ui/DefaultButton.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiSystem.h"
#include "support/UiFixture.h"

namespace engine_ui_navigation_test {

using testsupport::Lines;

// A column of three buttons and a back button to the left of the middle one; reading order is
// Top, Back, Middle, Bottom.
class UiNavigationTest : public testsupport::UiFixture {
protected:
    engine::GameObject* top = nullptr;
    engine::GameObject* middle = nullptr;
    engine::GameObject* bottom = nullptr;
    engine::GameObject* back = nullptr;

    // Larger y is higher on the canvas, so Top at 500 comes first; Back shares y = 400 with Middle
    // and lies to its left, which puts it before Middle.
    void SetUp() override {
        UiFixture::SetUp();
        top = &button("Top", 540, 500, 200, 60);
        middle = &button("Middle", 540, 400, 200, 60);
        bottom = &button("Bottom", 540, 300, 200, 60);
        back = &button("Back", 100, 400, 120, 60);
        back->addComponent<engine::CancelButton>();
        frame();
    }
    engine::UiNavigation& nav() { return engine::UiSystem::current().navigation(); }
    std::string focusedName() {
        engine::Button* b = nav().focused();
        return b ? b->gameObject().name() : "none";
    }
    // Each tap runs a frame of its own, so the focus can be checked right after it.
    void tap(const char* key) {
        input().tapKey(key);
        frame();
    }
};

TEST_F(UiNavigationTest, KeysMoveTheFocusAmongTheButtonsOnScreen) {
    struct Step {
        const char* key;
        const char* focused;
    };
    // The first key only shows the focus, on the first button in reading order.
    const Step steps[] = {{"down", "Top"},   {"down", "Middle"}, {"down", "Bottom"}, {"down", "Bottom"},
                          {"up", "Middle"},  {"left", "Back"},   {"right", "Middle"}, {"tab", "Bottom"},
                          {"tab", "Top"},    {"tab", "Back"},    {"pad down", "Bottom"}};
    // The steps are one walk, each starting where the last ended. Down at Bottom stays put, while
    // Tab wraps from Bottom to Top. Pad down from Back reaches Bottom, though nothing lies
    // straight below Back.
    for (const Step& s : steps) {
        tap(s.key);
        EXPECT_EQ(focusedName(), s.focused) << "after " << s.key;
    }
    input().pressKey("left shift");
    tap("tab");
    EXPECT_EQ(focusedName(), "Middle") << "Shift+Tab steps back";
    EXPECT_TRUE(top->getComponent<engine::Button>()->look() == engine::Button::Look::Normal);
    EXPECT_TRUE(middle->getComponent<engine::Button>()->look() == engine::Button::Look::Highlighted);
}

TEST_F(UiNavigationTest, TheFocusSkipsButtonsThatAreHiddenUnusableOrCovered) {
    middle->getComponent<engine::Button>()->setInteractable(false);
    bottom->setActive(false);
    back->getComponent<engine::Button>()->setNavigable(false);
    tap("down");
    // The first press shows the focus on Top; the second finds nowhere to go, as each of the other
    // three is ruled out in its own way.
    tap("down");
    EXPECT_EQ(focusedName(), "Top");
    middle->getComponent<engine::Button>()->setInteractable(true);
    // The cover spans 500 to 800 across and 380 to 480 up, and so hides all of Middle, which spans
    // 540 to 740 and 400 to 460. Top is then the one candidate left.
    image("Cover", 500, 380, 300, 100);  // a panel over the middle button
    tap("down");
    EXPECT_EQ(focusedName(), "Top");
    EXPECT_EQ(engine::UiNavigation::candidates().size(), 1u);
}

TEST_F(UiNavigationTest, EnterPressesTheFocusedButtonAndTheFrameDoesNotSeeIt) {
    for (const char* key : {"return", "space", "pad a"}) {
        SCOPED_TRACE(key);
        tap("tab");
        // Drops the lines recorded so far, so that the key under test has to account for the
        // click.
        take();
        EXPECT_EQ(focusedName(), "Top");
        input().tapKey(key);
        frame();
        EXPECT_EQ(take(), (Lines{"Top.click"}));
        EXPECT_FALSE(input().keyDown(key)) << "the menus used the press";
        // Without the reset the next Tab would move on from Top to Back instead of showing the
        // focus on Top.
        nav().reset();
    }
}

TEST_F(UiNavigationTest, APanelsDefaultButtonTakesTheFirstFocusAndTheFirstEnter) {
    middle->addComponent<engine::DefaultButton>();
    struct Case {
        const char* name;
        const char* key;
        const char* focused;
        Lines clicks;
    };
    const Case cases[] = {
        {"an arrow shows the focus on the default", "down", "Middle", {}},
        {"Tab does too", "tab", "Middle", {}},
        {"Enter presses the default before any focus shows", "return", "none", {"Middle.click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no focus showing, because the default button is about what the
        // first key does.
        nav().reset();
        take();
        tap(c.key);
        EXPECT_EQ(focusedName(), c.focused);
        EXPECT_EQ(take(), c.clicks);
    }
    // A hidden default leaves the panel's plain rules.
    middle->setActive(false);
    nav().reset();
    // With no default to press, the first Enter just shows the focus and clicks nothing.
    tap("return");
    EXPECT_EQ(focusedName(), "Top");
    EXPECT_TRUE(take().empty());
}

TEST_F(UiNavigationTest, EscapeAndPadBPressTheBackButtonWhereverTheFocusIs) {
    for (const char* key : {"escape", "pad b"}) {
        SCOPED_TRACE(key);
        take();
        // The key goes to the button that carries CancelButton, without the test moving the focus
        // there first.
        tap(key);
        EXPECT_EQ(take(), (Lines{"Back.click"}));
        EXPECT_FALSE(input().keyDown(key));
    }
    back->setActive(false);
    input().tapKey("escape");
    frame();
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(input().keyDown("escape")) << "with no back button the game still sees Escape";
}

TEST_F(UiNavigationTest, ThePadStickMovesOnceEachTimeItLeavesTheMiddle) {
    input().addVirtualPad(7);
    tap("tab");  // shows the focus on Top
    engine::InputSystem::PadState down;
    down.leftY = 0.9f;
    input().setPadState(0, down);
    // Two frames with the stick held must count as one move, or the focus would already be on
    // Bottom.
    frame();
    frame();
    EXPECT_EQ(focusedName(), "Middle");
    // A frame with the stick back in the middle is what allows the next move.
    input().setPadState(0, {});
    frame();
    input().setPadState(0, down);
    frame();
    EXPECT_EQ(focusedName(), "Bottom");
}

TEST_F(UiNavigationTest, TheMouseHidesTheFocus) {
    tap("tab");
    EXPECT_EQ(focusedName(), "Top");
    input().pointerMove(engine::PointerEventData::kMouse, glm::vec2(5, 5));
    frame();
    EXPECT_EQ(focusedName(), "none");
}

}  // namespace engine_ui_navigation_test
