/*
 * Checks that subscribers run in the order they joined, that a raise works on the list as it stood
 * when it began, and that a subscriber whose owner was destroyed is dropped. The fixture loads one
 * scene, so each listener is a component on a scene object and the events have owners that can
 * really be destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SenderEvent.h"

namespace engine_event_test {

struct Listener : engine::Script {};

class EventTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Scene* scene = nullptr;
    void SetUp() override {
        // The pointer is set when the scene's builder runs, so listener() can be used only after
        // loadNow.
        engine.scenes().registerScene(0, "S", [this](engine::Scene& s) { scene = &s; });
        engine.scenes().loadNow(0);
    }
    Listener& listener(const char* name) { return scene->createObject(name).addComponent<Listener>(); }
};

TEST_F(EventTest, RaisesInSubscriptionOrderOnASnapshot) {
    engine::Event ev;
    std::vector<std::string> calls;
    Listener& a = listener("a");
    Listener& b = listener("b");
    ev.subscribe(&a, [&] {
        calls.push_back("a");
        ev.subscribe(&b, [&] { calls.push_back("late"); });  // joins the next raise only
    });
    ev.subscribe(&b, [&] { calls.push_back("b"); });
    ev.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    ev.raise();
    // The second raise runs a's handler again and adds another late entry, but that one waits too,
    // so "late" appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "late"}));
}

TEST_F(EventTest, DestroyedOwnersAreNotCalled) {
    engine::SenderEvent ev;
    Listener& a = listener("a");
    Listener& b = listener("b");
    std::vector<std::string> calls;
    engine::Component* seenSender = nullptr;
    ev.subscribe(&a, [&](engine::Component* s, const engine::EventArgs&) {
        calls.push_back("a");
        seenSender = s;
    });
    ev.subscribe(&b, [&](engine::Component*, const engine::EventArgs&) { calls.push_back("b"); });
    engine::destroy(b.gameObject());
    engine.frame(1.0 / 60);
    ev.raise(&a);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(seenSender, &a);
    // Two joined and one owner died: the dead entry is removed, not merely skipped.
    EXPECT_EQ(ev.count(), 1u);
}

TEST_F(EventTest, RaisingWithoutSubscribersDoesNothing) {
    engine::Event ev;
    engine::SenderEvent sev;
    EXPECT_TRUE(ev.empty());
    ev.raise();
    sev.raise(nullptr);
    int n = 0;
    ev.subscribe(nullptr, [&] { ++n; });  // ownerless: never dropped
    ev.raise();
    EXPECT_EQ(n, 1);
}

}  // namespace engine_event_test
