/*
 * Checks when the engine calls the hooks of scripts and in what order, by letting recorder
 * components write lines into a shared log. A test registers a scene with a build function, loads
 * it, runs frames or changes objects, and compares the lines from log.take(), which also empties
 * the log for the next step. Creation and enable hooks run at load or activation, start hooks wait
 * for the next frame, and destruction and queued scene loads wait for the end of a frame. Further
 * tests cover lookups by name, tag and type, template copies and the reuse of memory.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/HookLog.h"

namespace engine_lifecycle_test {

using engine::BoxCollider;
using engine::Collider;
using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Rigidbody;
using engine::Scene;
using testsupport::HookLog;
using testsupport::Recorder;

constexpr double kFrame = 1.0 / 60.0;

// Two recorders of distinct classes so the execution-order table can tell them apart.
class Early : public Recorder {
public:
    using Recorder::Recorder;
};
class Late : public Recorder {
public:
    using Recorder::Recorder;
};

// Reads another object's state in its creation hook and start hook, to show what is ready when.
class Peer : public engine::Script {
public:
    // The log belongs to the fixture; the script only keeps a pointer to it, so the log has to
    // outlive the scene.
    explicit Peer(HookLog& log) : log_(&log) {}
    void onCreate() override { log_->add("peer", "create"); }
    // Looks at "B", which is built after this script's own object. Finding it created shows that
    // start hooks begin only once the whole scene has had its creation hooks.
    void onStart() override {
        GameObject* other = GameObject::find("B");
        log_->add(other && other->getComponent<Recorder>()->created() ? "peer-sees-B-created" : "peer-sees-nothing",
                  "start");
    }

private:
    HookLog* log_;
};

class LifecycleTest : public ::testing::Test {
protected:
    HookLog log;  // outlives the engine, whose teardown still runs hooks
    // A second log for an object that survives a scene change, so its lines can be checked on
    // their own.
    HookLog persistentLog;
    Engine engine;

    // The build function is only stored here and runs when the scene is loaded. The variables it
    // captures by reference must therefore still exist at that moment.
    void registerScene(const std::string& name, int index, std::function<void(Scene&)> build) {
        engine.scenes().registerScene(index, name, std::move(build));
    }
};

TEST_F(LifecycleTest, AllCreationHooksOfASceneRunBeforeAnyStart) {
    registerScene("S", 0, [this](Scene& s) {
        s.createObject("A").addComponent<Peer>(log);
        s.createObject("B").addComponent<Recorder>(log, "B");
    });
    engine.scenes().loadNow("S");
    // Creation and enable hooks ran at load; no start yet.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"peer.create", "B.create", "B.enable"}));
    engine.frame(kFrame);
    const auto lines = log.take();
    ASSERT_GE(lines.size(), 2u);
    // Each log line is the recorder's name and the hook, joined by a dot. The peer starts before B
    // does, yet already sees it created.
    EXPECT_EQ(lines[0], "peer-sees-B-created.start");
    EXPECT_EQ(lines[1], "B.start");
    EXPECT_EQ(lines[2], "B.frame");
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsWakeAsTheyShould) {
    GameObject* sleeper = nullptr;
    Recorder* disabled = nullptr;
    registerScene("S", 0, [&](Scene& s) {
        sleeper = &s.createObject("Sleeper");
        sleeper->addComponent<Recorder>(log, "sleeper");
        // Switching off inside the build function comes before any hook, since hooks wait until
        // the scene is built. That is why this object logs nothing at load, not even its creation.
        sleeper->setActive(false);
        disabled = &s.createObject("D").addComponent<Recorder>(log, "disabled");
        disabled->setEnabled(false);
    });
    engine.scenes().loadNow("S");
    // A disabled component still gets its creation hook at first activation; nothing for the
    // inactive object.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"disabled.create"}));
    engine.frame(kFrame);
    EXPECT_TRUE(log.take().empty());

    // On a live scene, activation runs the missed creation hook and the enable hook inside the
    // call itself; only the start hook waits for the next frame.
    sleeper->setActive(true);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"sleeper.create", "sleeper.enable"}));
    engine.frame(kFrame);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"sleeper.start", "sleeper.frame"}));

    disabled->setEnabled(true);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"disabled.enable"}));
    engine.frame(kFrame);
    // Pending start hooks run in a pass of their own before any frame hook, so the newly enabled
    // component starts before the older sleeper gets its frame.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"disabled.start", "sleeper.frame", "disabled.frame"}));

    // Second activation: no second creation hook.
    sleeper->setActive(false);
    sleeper->setActive(true);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"sleeper.disable", "sleeper.enable"}));
}

TEST_F(LifecycleTest, HooksRunByExecutionOrderThenCreationOrder) {
    // Lower numbers run first, and a class without an entry counts as 0, so the plain recorder
    // falls between the two. Objects are made in another order on purpose, to show that the table
    // beats creation order and that creation order settles ties.
    engine::ExecutionOrder::set<Early>(-10);
    engine::ExecutionOrder::set<Late>(10);
    registerScene("S", 0, [&](Scene& s) {
        s.createObject("1").addComponent<Late>(log, "late1");
        s.createObject("2").addComponent<Recorder>(log, "plain");
        s.createObject("3").addComponent<Early>(log, "early");
        s.createObject("4").addComponent<Late>(log, "late2");
    });
    engine.scenes().loadNow("S");
    // Drops the creation and enable lines of the load, so only the frame's hooks are compared.
    log.take();
    engine.frame(kFrame);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"early.start", "plain.start", "late1.start", "late2.start",
                                                    "early.frame", "plain.frame", "late1.frame", "late2.frame"}));
    // The table is static and outlives this test's engine, so the entries go back to 0 to leave
    // later tests undisturbed.
    engine::ExecutionOrder::set<Early>(0);
    engine::ExecutionOrder::set<Late>(0);
}

// Each has some of the per-frame hooks, some of them inherited, one overridden again.
class StepsOnly : public engine::Script {
public:
    // The name is a parameter so that derived classes can log under their own name while still
    // inheriting this step hook.
    explicit StepsOnly(HookLog& log, std::string name = "steps") : log_(&log), name_(std::move(name)) {}
    void onPhysicsStep() override { log_->add(name_, "step"); }

protected:
    HookLog* log_;
    std::string name_;
};
// Adds a GUI hook and inherits the step hook, so dispatch has to find a hook that a base class
// provides.
class StepsAndGui : public StepsOnly {
public:
    explicit StepsAndGui(HookLog& log) : StepsOnly(log, "steps+gui") {}
    void onGui() override { log_->add(name_, "gui"); }
};
class FrameInstead : public StepsAndGui {
public:
    // The base constructor has already set "steps+gui", so the name is replaced in the body
    // afterwards.
    explicit FrameInstead(HookLog& log) : StepsAndGui(log) { name_ = "frame+gui"; }
    // Overrides the inherited step with nothing, so no step line may appear for this class even
    // though both its bases log one.
    void onPhysicsStep() override {}
    void onFrame() override { log_->add(name_, "frame"); }
};
class NoHooks : public engine::Script {};

TEST_F(LifecycleTest, EachPerFrameHookReachesEveryClassThatHasItAndOnlyThose) {
    registerScene("S", 0, [&](Scene& s) {
        s.createObject("none").addComponent<NoHooks>();
        s.createObject("a").addComponent<StepsOnly>(log);
        s.createObject("b").addComponent<StepsAndGui>(log);
        s.createObject("c").addComponent<FrameInstead>(log);
    });
    engine.scenes().loadNow("S");
    // The length is chosen so that one physics step fits exactly. A shorter frame might hold none,
    // and then the step lines would be missing.
    engine.frame(0.02);  // exactly one physics step
    // The hooks go kind by kind across all objects: first the steps, then the frames, then the
    // GUI. The object without hooks leaves no line.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"steps.step", "steps+gui.step", "frame+gui.frame", "steps+gui.gui",
                                                    "frame+gui.gui"}));
}

TEST_F(LifecycleTest, ParentActivityDrivesEnableAndDisableOfTheSubtree) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    registerScene("S", 0, [&](Scene& s) {
        parent = &s.createObject("P");
        child = &s.createObject("C", parent);
        child->addComponent<Recorder>(log, "child");
    });
    engine.scenes().loadNow("S");
    engine.frame(kFrame);
    log.take();

    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched; only the effective state, which also depends on its
    // parents, has changed.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(log.take(), (std::vector<std::string>{"child.disable"}));
    engine.frame(kFrame);
    EXPECT_TRUE(log.take().empty()) << "no frame hook while the parent is off";

    // The child's own flag off while the parent comes back: still nothing.
    child->setActive(false);
    // Both flags must be on before the child wakes. The parent is back but the child's own flag is
    // off, so the enable hook waits for the child's own call below. No creation hook comes again.
    parent->setActive(true);
    EXPECT_TRUE(log.take().empty());
    child->setActive(true);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"child.enable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* victim = nullptr;
    registerScene("S", 0, [&](Scene& s) {
        victim = &s.createObject("V");
        victim->addComponent<Recorder>(log, "v");
        s.createObject("Child", victim).addComponent<Recorder>(log, "vchild");
    });
    engine.scenes().loadNow("S");
    engine.frame(kFrame);
    log.take();
    // Only marks the object. It keeps its place in the scene and still gets its frame hook in the
    // coming frame, so code that holds a reference can finish the frame.
    engine::destroy(*victim);
    EXPECT_NE(engine.scenes().active().roots().size(), 0u) << "still there until the frame ends";
    engine.frame(kFrame);
    // The parent is taken down completely, disable and then destroy, before its child gets its own
    // pair.
    const auto lines = log.take();
    // Frame hooks ran, then the tree was torn down with disable and destroy hooks.
    EXPECT_EQ(lines, (std::vector<std::string>{"v.frame", "vchild.frame", "v.disable", "v.destroy", "vchild.disable",
                                               "vchild.destroy"}));
    EXPECT_TRUE(engine.scenes().active().roots().empty());
}

// Registers itself in a static pointer when created. Going by the test below, the binding also
// sets that pointer back to null when the component dies.
struct Singleton : engine::Script {
    static inline Singleton* Instance = nullptr;
    void onCreate() override { bindInstance(Instance); }
};

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsAndClearsDeadInstances) {
    registerScene("Menu", 0, [&](Scene& s) {
        auto& keeper = s.createObject("Keeper");
        keeper.addComponent<Recorder>(persistentLog, "keeper");
        // Moves the object out of reach of scene changes, so it must still be found after "Drive"
        // has replaced "Menu".
        engine::SceneManager::dontDestroyOnLoad(keeper);
        s.createObject("Single").addComponent<Singleton>();
    });
    // The build index is a number chosen by the caller and need not follow on from the last one;
    // loading works by index or by name.
    registerScene("Drive", 5, [&](Scene& s) { s.createObject("Road"); });
    engine.scenes().loadNow(0);
    EXPECT_EQ(engine::SceneManager::activeScene().name(), "Menu");
    ASSERT_NE(Singleton::Instance, nullptr);
    engine.frame(kFrame);

    // Unlike loadNow, this only queues the load. The running frame can finish with the old scene
    // intact, and the switch comes at its end.
    engine::SceneManager::loadScene("Drive");
    EXPECT_EQ(engine::SceneManager::activeScene().name(), "Menu") << "loads wait for the end of the frame";
    engine.frame(kFrame);
    EXPECT_EQ(engine::SceneManager::activeScene().name(), "Drive");
    EXPECT_EQ(engine::SceneManager::activeScene().buildIndex(), 5);
    EXPECT_EQ(Singleton::Instance, nullptr) << "a dead singleton must not dangle";
    GameObject* keeper = GameObject::find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_NE(GameObject::find("Road"), nullptr);
    EXPECT_EQ(GameObject::find("Single"), nullptr);
    // Clears what the keeper logged so far. The next frame must then add only a frame line: a
    // second creation or start would mean that the object had been rebuilt by the load.
    persistentLog.take();
    engine.frame(kFrame);
    EXPECT_EQ(persistentLog.take(), (std::vector<std::string>{"keeper.frame"}));
}

TEST_F(LifecycleTest, TemplateCopiesWakeAccordingToTheTemplatesActiveFlag) {
    registerScene("S", 0, [](Scene&) {});
    engine.scenes().loadNow("S");
    // The build function describes one copy and runs again for each instantiate call. Whatever it
    // captures by reference has to live as long as the template is used.
    engine::Template active("Car", [&](GameObject& root) {
        root.addComponent<Recorder>(log, "car");
        root.transform().setLocalScale(glm::vec3(2.0f));
        // Children made during the build are asleep until the copy is complete.
        root.transform();
    });
    // The last argument makes copies start inactive, so they log nothing until someone switches
    // them on.
    engine::Template inactive("Can", [&](GameObject& root) { root.addComponent<Recorder>(log, "can"); }, false);

    // The hooks have already run when instantiate returns. In glm the first number of the
    // quaternion is w, so 1, 0, 0, 0 means no rotation.
    GameObject& car = active.instantiate(glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"car.create", "car.enable"}));
    EXPECT_EQ(car.transform().position(), glm::vec3(1, 2, 3));

    GameObject& can = inactive.instantiate(glm::vec3(0), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(log.take().empty());
    EXPECT_FALSE(can.activeSelf());
    can.setActive(true);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"can.create", "can.enable"}));

    // Each copy is fresh.
    GameObject& car2 = active.instantiate(glm::vec3(0), glm::quat(1, 0, 0, 0));
    EXPECT_NE(&car, &car2);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"car.create", "car.enable"}));
}

// Road pieces are laid and passed all run long, and their memory is recycled: a copy made where
// a destroyed one lived must still be a fresh copy, and what watched the old one must see it gone.
TEST_F(LifecycleTest, ACopyInRecycledMemoryIsFreshAndTheOldOneStaysDead) {
    registerScene("S", 0, [](Scene&) {});
    engine.scenes().loadNow("S");
    engine::Template piece("Piece", [&](GameObject& root) {
        root.addComponent<Recorder>(log, "piece");
        // The child is made in the active scene in the middle of the build, but its hooks wait
        // until the whole copy is ready, and the parent's come first.
        engine.scenes().activeScene().createObject("Child", &root).addComponent<Recorder>(log, "child");
    });
    GameObject& first = piece.instantiate(glm::vec3(0), glm::quat(1, 0, 0, 0));
    // The id and the token are copied out now, because the component itself is gone after the
    // destroy. The weak pointer keeps nothing alive and only tells whether the old component still
    // is.
    const uint64_t firstId = first.getComponent<Recorder>()->id();
    const std::weak_ptr<void> firstLife = first.getComponent<Recorder>()->lifeToken();
    engine.frame(kFrame);
    engine::destroy(first);
    // This frame carries out the destruction. Only after it can the memory be handed to a new
    // object.
    engine.frame(kFrame);
    log.take();

    GameObject& second = piece.instantiate(glm::vec3(0), glm::quat(1, 0, 0, 0));
    Recorder* r = second.getComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(firstLife.expired()) << "the destroyed copy's token stays expired";
    // Ids keep growing and are not reused, so an old id cannot match a new component even if it
    // sits at the same address.
    EXPECT_GT(r->id(), firstId);
    EXPECT_FALSE(r->started()) << "no state carried over from the old copy";
    EXPECT_FALSE(r->lifeToken().expired());
    // Exactly one child: the old copy's child must not turn up under the new root.
    EXPECT_EQ(second.childCount(), 1u);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"piece.create", "piece.enable", "child.create", "child.enable"}));
    engine.frame(kFrame);
    EXPECT_TRUE(r->started());
}

TEST_F(LifecycleTest, FindingByTagNameChildAndTypeIncludingInactive) {
    registerScene("S", 0, [&](Scene& s) {
        auto& player = s.createObject("PlayerCar");
        // Two objects carry the same tag, but one of them is switched off below, so the searches
        // can show that they skip inactive objects.
        player.setTag("Player");
        s.createObject("LF", &player);
        auto& hidden = s.createObject("Hidden");
        hidden.setTag("Player");
        hidden.addComponent<Recorder>(log, "hidden");
        hidden.setActive(false);
        s.createObject("Visible").addComponent<Recorder>(log, "visible");
    });
    engine.scenes().loadNow("S");
    ASSERT_NE(GameObject::findWithTag("Player"), nullptr);
    EXPECT_EQ(GameObject::findWithTag("Player")->name(), "PlayerCar");
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Player").size(), 1u) << "inactive objects are not found by tag";
    EXPECT_EQ(GameObject::find("Hidden"), nullptr);
    // The search by name goes below the roots: "LF" is a child of the car.
    EXPECT_NE(GameObject::find("LF"), nullptr);
    EXPECT_NE(GameObject::findWithTag("Player")->findChild("LF"), nullptr);
    EXPECT_EQ(GameObject::findWithTag("Player")->findChild("RF"), nullptr);

    std::vector<Recorder*> all;
    // The function adds to the vector it is given, so one vector gathers the results of all the
    // roots. The flag decides whether inactive objects are included.
    for (auto& root : engine.scenes().active().roots()) root->getComponentsInChildren<Recorder>(all, true);
    EXPECT_EQ(all.size(), 2u);
    std::vector<Recorder*> activeOnly;
    for (auto& root : engine.scenes().active().roots()) root->getComponentsInChildren<Recorder>(activeOnly, false);
    EXPECT_EQ(activeOnly.size(), 1u);
    // Compared as whole vectors, so the global search must give the same components in the same
    // order as walking the roots one by one.
    EXPECT_EQ(GameObject::findObjectsOfType<Recorder>(true), all);
    EXPECT_EQ(GameObject::findObjectsOfType<Recorder>(), activeOnly);
}

TEST_F(LifecycleTest, FindingByTypeCoversThePersistentSetAfterTheActiveScene) {
    registerScene("S", 0, [&](Scene& s) {
        auto& kept = s.createObject("Kept");
        kept.addComponent<Recorder>(log, "kept");
        // The kept object is created first but found last, because the persistent set is searched
        // after the active scene.
        engine::SceneManager::dontDestroyOnLoad(kept);
        s.createObject("Local").addComponent<Recorder>(log, "local");
    });
    engine.scenes().loadNow("S");
    const auto found = GameObject::findObjectsOfType<Recorder>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject().name(), "Local");
    EXPECT_EQ(found[1]->gameObject().name(), "Kept");
}

TEST_F(LifecycleTest, ComponentAddedToALiveObjectWakesAtOnce) {
    registerScene("S", 0, [](Scene& s) { s.createObject("Touch"); });
    engine.scenes().loadNow("S");
    GameObject* touch = GameObject::find("Touch");
    // In a build function hooks wait for the load, but on a live object both run before
    // addComponent returns.
    touch->addComponent<Recorder>(log, "added");
    EXPECT_EQ(log.take(), (std::vector<std::string>{"added.create", "added.enable"}));
}

class Clock : public Recorder {
public:
    using Recorder::Recorder;
};
class Settings : public Recorder {
public:
    using Recorder::Recorder;
};

TEST_F(LifecycleTest, CreationHooksOfOneLoadFollowTheExecutionOrder) {
    // The settings are built first in the tree but read the clock when created, so the table
    // puts the clock first.
    engine::ExecutionOrder::set<Clock>(-300);
    // Both numbers are below the default 0, so the clock at -300 goes first, the settings at -200
    // next and the plain recorder last, although the clock is the deepest and newest in the tree.
    engine::ExecutionOrder::set<Settings>(-200);
    registerScene("S", 0, [&](Scene& s) {
        auto& root = s.createObject("Level");
        root.addComponent<Recorder>(log, "plain");
        root.addComponent<Settings>(log, "settings");
        s.createObject("Clock", &root).addComponent<Clock>(log, "clock");
    });
    engine.scenes().loadNow("S");
    // Creation and enable form a pair for each component. The clock is already enabled when the
    // settings are created, so they can read it in their creation hook.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"clock.create", "clock.enable", "settings.create",
                                                    "settings.enable", "plain.create", "plain.enable"}));
    // Set back to the default because the table is shared by all tests in the process.
    engine::ExecutionOrder::set<Clock>(0);
    engine::ExecutionOrder::set<Settings>(0);
}

// Destroys a sibling component from its own destroy hook, as a part that takes its helper along.
struct TakesSiblingAlong : engine::Script {
    // Not owned, just a pointer to another component of the same object. Null means there is
    // nothing to take along.
    Component* sibling = nullptr;
    void onDestroy() override {
        if (sibling) engine::destroy(*sibling);
    }
};

// Records what of its object's body and box it can still find while it is destroyed.
class LooksForTheBody : public engine::Script {
public:
    // Starts as a pointer to the script itself, which no lookup here returns. A null found later
    // therefore proves that the destroy hook ran and found nothing, and not that it never ran.
    const void* sawBody = this;
    const void* sawBox = this;
    const void* sawCollider = this;
    void onDestroy() override {
        sawBody = gameObject().getComponent<Rigidbody>();
        sawBox = gameObject().getComponent<BoxCollider>();
        sawCollider = gameObject().getComponent<Collider>();
    }
};

// A final kind (a body, a box) is found by its type alone, a base kind by what derives from it;
// either way a component being destroyed is no longer found, and another kind is never taken.
TEST_F(LifecycleTest, ComponentsAreFoundByKindFinalOrNot) {
    // No scene is registered or loaded here; a new engine already has an active one to build in.
    Scene& s = engine.scenes().active();
    GameObject& car = s.createObject("Car");
    Recorder& script = car.addComponent<Recorder>(log, "car");
    BoxCollider& box = car.addComponent<BoxCollider>();
    Rigidbody& body = car.addComponent<Rigidbody>();
    GameObject& bare = s.createObject("Bare", &car);
    bare.addComponent<Recorder>(log, "bare");
    engine.frame(kFrame);
    struct Case {
        const char* what;
        // Plain void pointers let rows for different component types share one table.
        const void* found;
        const void* expected;
    };
    // The lookup for the common base returns the first component added, which is the script. The
    // search in the children begins with the object itself, so the car's own body is found.
    const Case cases[] = {
        {"body", car.getComponent<Rigidbody>(), &body},
        {"box", car.getComponent<BoxCollider>(), &box},
        {"collider (base of the box)", car.getComponent<Collider>(), &box},
        {"component (base of all)", car.getComponent<Component>(), &script},
        {"no body on the bare child", bare.getComponent<Rigidbody>(), nullptr},
        {"no box on the bare child", bare.getComponent<BoxCollider>(), nullptr},
        {"a body in the children is the car's", car.getComponentInChildren<Rigidbody>(), &body},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
    std::vector<BoxCollider*> boxes;
    car.getComponentsInChildren<BoxCollider>(boxes);
    EXPECT_EQ(boxes, std::vector<BoxCollider*>{&box});
    // Destroyed in one go with a script that looks for them in its own destroy hook: by then
    // they are dead, and after the frame they are gone.
    LooksForTheBody& looks = car.addComponent<LooksForTheBody>();
    engine.frame(kFrame);
    // All three are queued before the frame, with the looking script last, so the body and the box
    // already count as dead when its hook runs.
    engine::destroy(body);
    engine::destroy(box);
    engine::destroy(looks);
    engine.frame(kFrame);
    EXPECT_EQ(looks.sawBody, nullptr);
    EXPECT_EQ(looks.sawBox, nullptr);
    EXPECT_EQ(looks.sawCollider, nullptr);
    EXPECT_EQ(car.getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(car.getComponent<BoxCollider>(), nullptr);
    // The lookup appends, so the old entry has to go first, or the vector would not be empty
    // whatever it found.
    boxes.clear();
    car.getComponentsInChildren<BoxCollider>(boxes);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LifecycleTest, DestroyHookMayDestroyAComponentAlreadyQueued) {
    GameObject* obj = nullptr;
    TakesSiblingAlong* first = nullptr;
    registerScene("S", 0, [&](Scene& s) {
        obj = &s.createObject("O");
        first = &obj->addComponent<TakesSiblingAlong>();
        first->sibling = &obj->addComponent<Recorder>(log, "helper");
    });
    engine.scenes().loadNow("S");
    engine.frame(kFrame);
    log.take();
    // Both queued in one frame; the first one's destroy hook asks for the second again.
    engine::destroy(*first);
    // The first component is only marked so far, so reading its sibling pointer is still valid.
    // The sibling is now queued, and the hook will ask for it once more.
    engine::destroy(*first->sibling);
    engine.frame(kFrame);
    EXPECT_EQ(obj->getComponent<TakesSiblingAlong>(), nullptr);
    EXPECT_EQ(obj->getComponent<Recorder>(), nullptr);
    // One disable and one destroy line in spite of two requests: a component that is asked for
    // again must not be torn down twice.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"helper.frame", "helper.disable", "helper.destroy"}));
    // One more frame, so that an entry left over from the repeated request would be acted on here,
    // inside the test.
    engine.frame(kFrame);
}

}  // namespace engine_lifecycle_test
