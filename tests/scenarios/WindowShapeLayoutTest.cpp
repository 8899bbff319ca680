// Every screen of the game laid out in windows of every shape players use: the buttons and the
// display's boxes stay inside the window and never cover one another, widgets that belong together
// stay together, the car and the turntable stay in the picture, and small labels stand on panels
// that nothing drawn later covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "support/DriveRig.h"
#include "support/FrontEnd.h"

namespace scenarios_window_shape_layout_test {

using engine::GameObject;
using engine::Rect;

struct Shape {
    int w, h;
};
// 16:9 small and large, 4:3, 21:9 and a phone held upright.
const Shape kShapes[] = {{1280, 720}, {1920, 1080}, {640, 360}, {800, 600}, {1024, 768}, {2560, 1080}, {720, 1280}};

bool overlap(const Rect& a, const Rect& b) {
    const float e = 0.5f;  // boxes that only share an edge do not cover each other
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height && b.y + e < a.y + a.height;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) +
           "x" + std::to_string(int(r.height)) + ")";
}

// The active buttons of the screen (the title's whole-screen tap target aside) and the named
// boxes, at each window shape: inside the window, none over another.
void expectLaidOut(const std::string& screen, const std::vector<std::string>& boxes = {}) {
    for (const Shape& s : kShapes) {
        engine::Screen::setSize(s.w, s.h);
        const std::string at = screen + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) + ": ";
        std::vector<std::pair<std::string, Rect>> items;
        for (engine::Button* b : GameObject::findObjectsOfType<engine::Button>())
            if (b->gameObject().name() != "TitleButton")
                items.emplace_back(b->gameObject().name(), engine::RectTransform::screenRectOf(b->gameObject()));
        for (const std::string& name : boxes) {
            GameObject* g = GameObject::find(name);
            ASSERT_NE(g, nullptr) << at << name;
            items.emplace_back(name, engine::RectTransform::screenRectOf(*g));
        }
        ASSERT_FALSE(items.empty()) << at;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto& [name, r] = items[i];
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= s.w + 0.5f && r.y + r.height <= s.h + 0.5f)
                << at << name << " " << describe(r) << " leaves the window";
            for (size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(overlap(r, items[j].second))
                    << at << name << " " << describe(r) << " covers " << items[j].first << " " << describe(items[j].second);
        }
    }
    engine::Screen::setSize(1280, 720);
}

// The points in the picture of the main camera at each window shape, short of its edges.
void expectInPicture(const std::string& what, const std::vector<glm::vec3>& points) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr) << what;
    for (const Shape& s : kShapes) {
        engine::Screen::setSize(s.w, s.h);
        for (const glm::vec3& p : points) {
            const glm::vec3 v = cam->worldToViewportPoint(p);
            EXPECT_TRUE(v.z > 0.0f && v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f)
                << what << " at " << s.w << "x" << s.h << ": (" << p.x << "," << p.y << "," << p.z << ") lands at ("
                << v.x << "," << v.y << ")";
        }
    }
    engine::Screen::setSize(1280, 720);
}

// A widget that belongs by another keeps its place beside it at each window shape: its edges sit
// where they do at 1280x720, measured from the other's top-left corner in its widths and heights.
void expectKeepsBy(const std::string& screen, const char* name, const char* by) {
    ASSERT_NE(GameObject::find(name), nullptr) << name;
    ASSERT_NE(GameObject::find(by), nullptr) << by;
    auto place = [&] {
        const Rect a = engine::RectTransform::screenRectOf(*GameObject::find(name));
        const Rect b = engine::RectTransform::screenRectOf(*GameObject::find(by));
        return glm::vec4((a.x - b.x) / b.width, (a.x + a.width - b.x) / b.width, (a.y - b.y) / b.height,
                         (a.y + a.height - b.y) / b.height);
    };
    engine::Screen::setSize(1280, 720);
    const glm::vec4 framed = place();
    for (const Shape& s : kShapes) {
        engine::Screen::setSize(s.w, s.h);
        const glm::vec4 now = place();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(now[i], framed[i], 0.01f)
                << screen << " at " << s.w << "x" << s.h << ": " << name << " drifts from " << by << " (edge " << i << ")";
    }
    engine::Screen::setSize(1280, 720);
}

// Every small label of the screen stands on a panel drawn before it, so it reads over any
// scenery, bright sky, white lane markings or night road alike.
void expectLabelsOnPanels(const std::string& screen) {
    const std::vector<engine::UiDrawList::Item> items = engine::UiDrawList::collect();
    int labels = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const engine::Text* t = items[i].text;
        if (!t || t->text().empty() || items[i].color.a <= 0.0f || items[i].fontPixels >= 60.0f) continue;
        ++labels;
        const Rect r = items[i].rect;
        bool backed = false;
        for (size_t j = 0; j < i && !backed; ++j) {
            const Rect p = items[j].rect;
            backed = items[j].image && items[j].color.a >= 0.5f && p.x <= r.x + 0.5f && p.y <= r.y + 0.5f &&
                     p.x + p.width >= r.x + r.width - 0.5f && p.y + p.height >= r.y + r.height - 0.5f;
        }
        EXPECT_TRUE(backed) << screen << ": \"" << t->text() << "\" stands bare on the scene";
    }
    EXPECT_GT(labels, 0) << screen;
}

TEST(WindowShapeLayout, TheFrontEndScreensFitEveryWindow) {
    testsupport::FrontEnd f;
    expectLabelsOnPanels("title");
    f.click("TitleButton");
    f.seconds(1.0);
    expectLabelsOnPanels("main menu");
    expectLaidOut("main menu", {"HighScore", "Balance"});
    f.click("OptionButton");
    expectLaidOut("options");
    f.click("AudioControlsButton");
    expectLaidOut("sound and keys");
    f.click("AudioControlsBackButton");
    f.click("BackButton");
    f.click("HowToButton");
    expectLaidOut("how to play");
    f.click("HowToBackButton");
    f.click("PlayButton");
    f.seconds(4.0);
    expectLaidOut("showroom", {"Balance"});
    expectKeepsBy("showroom", "ShowroomBackButton", "CarCard");
    expectKeepsBy("showroom", "NextButton", "Balance");
    const glm::vec3 disc = GameObject::find("CarPlatform")->transform().position();
    const float r = 3.4f;  // the turntable's radius
    expectInPicture("the turntable", {disc + glm::vec3(-r, 0, 0), disc + glm::vec3(r, 0, 0), disc + glm::vec3(0, 0, -r),
                                      disc + glm::vec3(0, 0, r), disc + glm::vec3(0, 1.5f, 0)});
    f.click("NextButton");
    f.seconds(1.0);
    expectLaidOut("map screen");
}

TEST(WindowShapeLayout, TheRunsDisplayAndMenusFitEveryWindow) {
    testsupport::DriveRig::Options o;
    o.run.mode = "time-attack";
    o.run.road = "two-way";
    testsupport::DriveRig rig(o);
    // Over to the outer lane on the right, where the car sits nearest the picture's side.
    rig.gas(1.0f);
    rig.steer(1.0f);
    for (int i = 0; i < 600 && rig.position().x < 4.5f; ++i) rig.frames(1);
    rig.steer(0.0f);
    rig.gas(0.0f);
    rig.seconds(0.5);
    ASSERT_GT(rig.position().x, 4.0f);
    const std::vector<std::string> display = {"ScoreUI",    "DistanceUI", "HighSpeedUI", "OncomingUI",
                                              "SpeedUI",    "CarHealthBar", "FuelBarUI", "TimeAttackTimeUI"};
    expectLaidOut("running display", display);
    expectLabelsOnPanels("running display");
    const glm::vec3 car = rig.position();
    expectInPicture("the car", {car + glm::vec3(-1, 0, 0), car + glm::vec3(1, 0, 0), car + glm::vec3(0, 1.4f, 0)});
    ASSERT_TRUE(engine::EventSystem::current().click("PauseButton"));
    rig.frames(2);
    expectLaidOut("pause menu");
    ASSERT_TRUE(engine::EventSystem::current().click("PauseMenu/ResumeButton"));
    rig.seconds(30.0);  // the clock runs out with no gas held; the crash menu follows
    ASSERT_NE(GameObject::find("CrashMenu"), nullptr);
    expectLaidOut("crash menu");
    expectLabelsOnPanels("crash menu");
}

// No label of the run's display is drawn over by a panel that comes after it: during the start
// countdown of a time-attack run the checkpoint pop-up shows too, beside the countdown.
TEST(WindowShapeLayout, NoLabelOfTheRunsDisplayIsDrawnOver) {
    testsupport::DriveRig::Options o;
    o.run.mode = "time-attack";
    o.live = false;
    testsupport::DriveRig rig(o);
    rig.seconds(1.5);
    for (const Shape& s : kShapes) {
        engine::Screen::setSize(s.w, s.h);
        const std::vector<engine::UiDrawList::Item> items = engine::UiDrawList::collect();
        int texts = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const engine::Text* t = items[i].text;
            if (!t || t->text().empty() || items[i].color.a <= 0.0f) continue;
            ++texts;
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (!items[j].image || items[j].color.a <= 0.0f) continue;
                EXPECT_FALSE(overlap(items[i].rect, items[j].rect))
                    << s.w << "x" << s.h << ": \"" << t->text() << "\" under " << items[j].image->gameObject().name();
            }
        }
        EXPECT_GT(texts, 10) << s.w << "x" << s.h;
    }
    engine::Screen::setSize(1280, 720);
}

}  // namespace scenarios_window_shape_layout_test
