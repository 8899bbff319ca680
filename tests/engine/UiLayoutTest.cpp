/*
 * Checks the UI from layout to draw order: rectangles worked out from anchors, pivots and parents,
 * the canvas scale on different screens, change counting in images and labels, and the immediate
 * Gui commands. Layout tests hang widgets under the fixture's canvas, whose reference frame is
 * 1280 by 720, and compare canvas units with screen pixels. The screen size, the decimal separator
 * override and the Gui depth and colour go through static calls, so they are set before the step
 * that depends on them.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiDrawList.h"
#include "support/UiFixture.h"

namespace engine_ui_layout_test {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;

class Layout : public testsupport::UiFixture {
protected:
    // Adds an object with a layout under the given parent, or straight under the canvas when there
    // is none, so that it is measured against the whole frame.
    RectTransform& rect(const std::string& name, GameObject* parent = nullptr) {
        return scene->createObject(name, parent ? parent : canvas).addComponent<RectTransform>();
    }
};

TEST_F(Layout, AnchorsPivotAndSizePlaceWidgetsInTheirParent) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect canvasRect;  // layout units, origin bottom-left
    };
    // Take the pivot case: the anchor (0, 1) is the point (0, 720), the position moves the pivot
    // to (100, 620), and half the size taken off gives (60, 600). With the anchors apart,
    // sizeDelta is added to the span between them: 1280 - 40 = 1240 wide, centred, so x is 20.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {10, 20, 50, 60}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
        {"pivot off the anchor", {0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -100}, {80, 40}, {60, 600, 80, 40}},
        {"stretched across the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 90}, {20, 0, 1240, 90}},
        {"stretched whole", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = rect(c.what);
        rt.setAnchors(c.anchorMin, c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setAnchoredPosition(c.position);
        rt.setSizeDelta(c.sizeDelta);
        EXPECT_EQ(rt.canvasRect(), c.canvasRect) << c.what;
    }
}

TEST_F(Layout, RectanglesFollowTheParentChainToTheScreen) {
    RectTransform& panel = rect("Panel");
    panel.stretch(100, 50, 100, 50);  // left, bottom, right, top
    EXPECT_EQ(panel.canvasRect(), (Rect{100, 50, 1080, 620}));
    // An object without a RectTransform must pass its parent's rectangle through, or the bar below
    // it would lose the panel as its frame.
    GameObject& group = scene->createObject("Group", &panel.gameObject());  // no layout of its own
    RectTransform& bar = rect("Bar", &group);
    // The panel's top-left corner is (100, 670). Ten in and ten down puts the bar's top at 660 and
    // its bottom at 620; from the top of a 720-high screen that is y = 60.
    bar.place({0, 1}, {0, 1}, {10, -10}, {300, 40});
    EXPECT_EQ(RectTransform::canvasRectOf(group), panel.canvasRect());
    EXPECT_EQ(bar.canvasRect(), (Rect{110, 620, 300, 40}));
    // Screen pixels have their origin top-left.
    EXPECT_EQ(bar.screenRect(), (Rect{110, 60, 300, 40}));
    EXPECT_EQ(RectTransform::canvasOf(bar.gameObject()), canvas->getComponent<engine::Canvas>());
    // The bar is read again with no frame run in between, so moving the panel must show in its
    // descendants at once.
    panel.setAnchoredPosition({10, 0});
    EXPECT_EQ(bar.canvasRect().x, 120);
}

TEST_F(Layout, TheReferenceFrameScalesToAnyScreen) {
    RectTransform& corner = rect("TopRight");
    corner.place({1, 1}, {1, 1}, {0, 0}, {100, 100});
    auto& c = *canvas->getComponent<engine::Canvas>();
    struct Case {
        int w, h;
        float scale;
    };
    // Same aspect: plain scaling; other aspects blend the two ratios, and the frame grows on
    // the long side so the corner widget stays in the screen's corner.
    for (const Case& k : {Case{1280, 720, 1.0f}, Case{1920, 1080, 1.5f}, Case{640, 360, 0.5f},
                          Case{2560, 720, 1.41421356f}, Case{1280, 1440, 1.41421356f}}) {
        // At 2560x720 the ratios are 2 and 1, and the blend is geometric: the square root of 2 *
        // 1, not the average 1.5.
        engine::Screen::setSize(k.w, k.h);
        EXPECT_NEAR(c.scaleFactor(), k.scale, 1e-4) << k.w << "x" << k.h;
        const Rect r = corner.screenRect();
        EXPECT_NEAR(r.x + r.width, k.w, 1e-2) << k.w << "x" << k.h;
        EXPECT_NEAR(r.y, 0, 1e-2);
        EXPECT_NEAR(r.width, 100 * k.scale, 1e-2);
    }
    c.setMatchWidthOrHeight(0);  // follow the width
    engine::Screen::setSize(2560, 720);
    EXPECT_FLOAT_EQ(c.scaleFactor(), 2.0f);
}

TEST_F(Layout, TheExpandModeKeepsTheWholeReferenceFrameOnScreen) {
    RectTransform& right = rect("RightEdge");
    right.place({1, 0.5f}, {1, 0.5f}, {0, 0}, {400, 100});
    RectTransform& left = rect("LeftEdge");
    left.place({0, 0.5f}, {0, 0.5f}, {0, 0}, {400, 100});
    RectTransform& top = rect("TopEdge");
    top.place({0.5f, 1}, {0.5f, 1}, {0, 0}, {100, 300});
    RectTransform& bottom = rect("BottomEdge");
    bottom.place({0.5f, 0}, {0.5f, 0}, {0, 0}, {100, 300});
    auto& c = *canvas->getComponent<engine::Canvas>();
    c.setScreenMatch(engine::Canvas::ScreenMatch::Expand);
    struct Case {
        int w, h;
        float scale;
    };
    // The smaller ratio wins: two 400-wide widgets on the left and right edges never meet, and
    // two 300-high ones on the top and bottom edges neither, whatever the window's shape.
    for (const Case& k : {Case{1280, 720, 1.0f}, Case{1920, 1080, 1.5f}, Case{1024, 768, 0.8f},
                          Case{720, 1280, 0.5625f}, Case{2560, 1080, 1.5f}, Case{640, 360, 0.5f}}) {
        // At 1024x768 the ratios are 0.8 and 1.067, so 0.8 wins and the canvas becomes 1280 by 960
        // units: the spare room goes to the side with the larger ratio.
        engine::Screen::setSize(k.w, k.h);
        EXPECT_NEAR(c.scaleFactor(), k.scale, 1e-4) << k.w << "x" << k.h;
        EXPECT_GE(c.size().x, 1280 - 1e-2) << k.w << "x" << k.h;
        EXPECT_GE(c.size().y, 720 - 1e-2) << k.w << "x" << k.h;
        const Rect r = right.screenRect(), l = left.screenRect(), t = top.screenRect(), b = bottom.screenRect();
        EXPECT_NEAR(r.x + r.width, k.w, 1e-2) << k.w << "x" << k.h;
        EXPECT_LE(l.x + l.width, r.x + 1e-2) << k.w << "x" << k.h;
        // Screen y grows downwards, so the top widget's lower edge is t.y + t.height and the
        // bottom widget's upper edge is b.y.
        EXPECT_LE(t.y + t.height, b.y + 1e-2) << k.w << "x" << k.h;
    }
}

TEST_F(Layout, WidgetsReportChangesAndClampFill) {
    GameObject& bar = image("FillBar", 0, 0, 100, 10);
    auto& img = *bar.getComponent<engine::Image>();
    const auto v = img.version();
    img.setFilled(true);
    img.setFillAmount(1.5f);
    EXPECT_EQ(img.fillAmount(), 1.0f);
    img.setFillAmount(-0.5f);
    EXPECT_EQ(img.fillAmount(), 0.0f);
    img.setSprite("fuel-bar");
    EXPECT_GT(img.version(), v);
    const auto same = img.version();
    img.setSprite("fuel-bar");
    EXPECT_EQ(img.version(), same);  // no change, no new version

    using engine::TextAnchor;
    EXPECT_EQ(engine::Text::horizontalOf(TextAnchor::UpperLeft), 0.0f);
    EXPECT_EQ(engine::Text::horizontalOf(TextAnchor::MiddleCenter), 0.5f);
    EXPECT_EQ(engine::Text::verticalOf(TextAnchor::MiddleCenter), 0.5f);
    EXPECT_EQ(engine::Text::horizontalOf(TextAnchor::LowerRight), 1.0f);
    EXPECT_EQ(engine::Text::verticalOf(TextAnchor::LowerRight), 1.0f);

    // Only active, enabled graphics under an enabled canvas are drawn.
    EXPECT_EQ(engine::UiDrawList::collect().size(), 1u);
    // The graphic and its canvas are disabled one at a time, so each is shown to empty the list on
    // its own.
    img.setEnabled(false);
    EXPECT_EQ(engine::UiDrawList::collect().size(), 0u);
    img.setEnabled(true);
    canvas->getComponent<engine::Canvas>()->setEnabled(false);
    EXPECT_EQ(engine::UiDrawList::collect().size(), 0u);
}

TEST_F(Layout, AFigureReadsAsItsFormattedTextWhateverCameBetween) {
    // A label given figures (written out only when read) must read, and count changes of its look,
    // as a label given the formatted text at once.
    using engine::NumberFormat;
    using engine::Text;
    struct Step {
        enum Kind { Number, Plain, Separator, Read } kind;
        double value = 0.0;
        int decimals = 0;
        const char* text = "";
        char separator = '\0';
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* reads;  // the text read at the end
        bool newLook;       // whether the version moved since the last read before the end
    };
    // At one decimal 12.34 and 12.31 both read 12.3, so the look stays, while 12.36 reads 12.4.
    // Going 7, 8, 7 ends on the text last read and counts as no change. The separator belongs to
    // the moment the figure is given: 2.5 set under a comma still reads 2,5 after the switch to a
    // point.
    const Case cases[] = {
        {"a figure", {{Step::Number, 12.34, 1}}, "12.3", true},
        {"another figure of the same text", {{Step::Number, 12.34, 1}, {Step::Read}, {Step::Number, 12.31, 1}}, "12.3", false},
        {"another figure of another text", {{Step::Number, 12.34, 1}, {Step::Read}, {Step::Number, 12.36, 1}}, "12.4", true},
        {"figures unread in between", {{Step::Number, 1.0, 0}, {Step::Number, 2.0, 0}, {Step::Number, 3.25, 2}}, "3.25", true},
        {"back to the text read last", {{Step::Number, 7.0, 0}, {Step::Read}, {Step::Number, 8.0, 0}, {Step::Number, 7.0, 0}}, "7",
         false},
        {"plain text over a waiting figure", {{Step::Number, 5.5, 1}, {Step::Plain, 0.0, 0, "GO"}}, "GO", true},
        {"a figure over plain text", {{Step::Plain, 0.0, 0, "GO"}, {Step::Read}, {Step::Number, 5.0, 0}}, "5", true},
        {"plain text equal to the one read, over a waiting figure",
         {{Step::Plain, 0.0, 0, "GO"}, {Step::Read}, {Step::Number, 5.0, 0}, {Step::Plain, 0.0, 0, "GO"}}, "GO", false},
        {"the separator switched before the read", {{Step::Separator, 0, 0, "", ','}, {Step::Number, 2.5, 1}, {Step::Separator, 0, 0, "", '.'}},
         "2,5", true},
        {"and switched before the figure", {{Step::Separator, 0, 0, "", ','}, {Step::Number, 2.5, 1}, {Step::Read}, {Step::Separator, 0, 0, "", '.'}, {Step::Number, 2.5, 1}},
         "2.5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& label = scene->createObject("Label", canvas).addComponent<Text>();
        // Starts from the new label's version, so a case without a Read step measures the change
        // from the untouched label.
        uint64_t seen = label.version();
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case Step::Number: label.setNumber(s.value, s.decimals); break;
                case Step::Plain: label.setText(s.text); break;
                case Step::Separator: NumberFormat::setDecimalSeparatorOverride(s.separator); break;
                case Step::Read:
                    (void)label.text();
                    seen = label.version();
                    break;
            }
        }
        // Asked before text(), so version() itself has to account for a figure that is still
        // waiting to be written out.
        EXPECT_EQ(label.version() != seen, c.newLook);
        EXPECT_EQ(label.text(), c.reads);
        // The override is static and would otherwise carry over into the next case.
        NumberFormat::setDecimalSeparatorOverride('\0');
    }
}

// A depth holds for the draws that follow it. The depths 0, -1000 and 5 are given so that neither
// the call order nor its reverse would pass: from high to low they are b, a, fade.
TEST(GuiPass, CommandsOfTheFrameInDepthOrder) {
    engine::Engine engine;
    engine::Gui::setDepth(0);
    engine::Gui::drawTexture({0, 0, 10, 10}, "a");
    engine::Gui::setDepth(-1000);
    engine::Gui::setColor({0, 0, 0, 0.5f});
    engine::Gui::drawTexture({0, 0, 1280, 720}, "fade");
    engine::Gui::setDepth(5);
    engine::Gui::drawTexture({0, 0, 10, 10}, "b");
    const auto cmds = engine::Gui::commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].texture, "b");
    EXPECT_EQ(cmds[1].texture, "a");
    EXPECT_EQ(cmds[2].texture, "fade");  // lowest depth last, in front
    EXPECT_EQ(cmds[2].color.a, 0.5f);
    // Commands last one frame; running it must leave none for the next.
    engine.frame(1.0 / 60.0);
    EXPECT_TRUE(engine::Gui::commands().empty());
}

}  // namespace engine_ui_layout_test
