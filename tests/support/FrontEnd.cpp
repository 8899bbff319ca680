/*
 * Walks the game's menus from the title scene, advancing the engine in fixed steps of 1/60 second.
 * Both key and click run 0.1 seconds of frames after the input, so its effects can show before the
 * next query. Reading with shown, text or focused advances nothing, while saved runs the command
 * line tool on the same data folder.
 */
#include "support/FrontEnd.h"

#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "app/Options.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/RunCommand.h"

namespace testsupport {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

FrontEnd::FrontEnd() {
    app::GameBoot::prepare(engine, app::CommonOptions{});
    engine.scenes().loadNow(app::GameBoot::titleScene());
    seconds(0.2);
}

void FrontEnd::seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, so 0.1 seconds gives 6 frames even if the division
    // lands just below 6.
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) engine.frame(kFrame);
}

void FrontEnd::key(const char* name) {
    engine::InputSystem::current().tapKey(name);
    seconds(0.1);
}

bool FrontEnd::shown(const char* name) {
    engine::GameObject* g = engine::GameObject::find(name);
    return g && g->activeInHierarchy();
}

void FrontEnd::click(const char* name) {
    ASSERT_TRUE(engine::EventSystem::current().click(name)) << name;
    seconds(0.1);
}

nlohmann::json FrontEnd::saved() {
    const CommandResult r = runOvertake("save show --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

std::string FrontEnd::text(const char* name) {
    engine::GameObject* g = engine::GameObject::find(name);
    engine::Text* t = g ? g->getComponent<engine::Text>() : nullptr;
    // An object without a Text of its own answers with the first one found among its children.
    if (!t && g)
        for (engine::Text* c : g->getComponentsInChildren<engine::Text>()) return c->text();
    return t ? t->text() : "";
}

std::string FrontEnd::focused() {
    engine::Button* b = engine::UiSystem::current().navigation().focused();
    return b ? b->gameObject().name() : "none";
}

}  // namespace testsupport
