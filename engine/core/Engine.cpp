/*
 * Runs the game loop: it keeps the components, routines and delayed calls and runs them in a fixed
 * order each frame. New components wait in pending lists that are merged in before a pass, and
 * dead ones leave empty slots, so hooks may create and destroy while a list is walked. Destroying
 * an object normally queues it until the end of the frame. The batches are members that keep their
 * room between calls, and a pass entered again from a hook uses local vectors instead. Game time
 * drives the physics steps, timed routines and delayed calls.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {

// A lower execution order goes first, and creation order settles ties: order -10 with id 7 runs
// before order 0 with id 3.
bool hookOrder(const Component* a, const Component* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return a->id() < b->id();
}

// Which per-frame hooks a component's class overrides, one bit per Engine hook list. With GCC a
// virtual call bound to an object gives the function it lands on, to compare with Component's
// own empty one; elsewhere every component is taken to have all of them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
using HookFn = void (*)(Component*);
// A class that overrides onFrame and onGui gets 2 | 4 = 6. The bits are tested elsewhere as 1u <<
// hook, so they must keep step with the Hook values.
uint8_t hooksOf(Component& c) {
    static Component plain;
    uint8_t bits = 0;
    if ((HookFn)(c.*(&Component::onPhysicsStep)) != (HookFn)(plain.*(&Component::onPhysicsStep))) bits |= 1;
    if ((HookFn)(c.*(&Component::onFrame)) != (HookFn)(plain.*(&Component::onFrame))) bits |= 2;
    if ((HookFn)(c.*(&Component::onGui)) != (HookFn)(plain.*(&Component::onGui))) bits |= 4;
    return bits;
}
#pragma GCC diagnostic pop
#else
uint8_t hooksOf(Component&) { return 7; }
#endif
}  // namespace

// The engine that was current is remembered and put back by the destructor, so engines nest and
// must end in reverse order. The lists get their room here and need not grow in a frame until they
// pass these sizes.
Engine::Engine() : previous_(current_) {
    current_ = this;
    ++systemsStamp_;
    scenes_ = std::make_unique<SceneManager>();
    for (auto& list : hooked_) list.reserve(1024);
    hookedPending_.reserve(256);
    startPending_.reserve(256);
    routines_.reserve(512);  // a fuel can being passed starts one a frame for 2 s
    routinesPending_.reserve(64);
    invokes_.reserve(64);
    mergeScratch_.reserve(1024);
    for (auto* list : {&wakeBatch_, &startBatch_}) list->reserve(256);
    for (auto* list : {&wakeStack_, &endRoots_, &endStack_, &constructed_}) list->reserve(64);
    wakeIds_.reserve(256);
}

Engine::~Engine() {
    // Tear the scenes down with their hooks while this engine is still current.
    flushDestroyed();
    for (Scene* s : scenes_->loadedScenes()) {
        while (!s->roots_.empty()) destroyNow(*s->roots_.back());
    }
    // A coroutine handle frees nothing by itself, so each one left, stopped or not, is destroyed
    // by hand.
    for (auto& e : routines_) e.handle.destroy();
    for (auto& e : routinesPending_) e.handle.destroy();
    routines_.clear();
    routinesPending_.clear();
    scenes_.reset();
    ++systemsStamp_;
    // Cleared before the owned systems go, so that the list holds no pointer to a freed one.
    systems_.clear();
    while (!ownedSystems_.empty()) ownedSystems_.pop_back();  // newest first
    current_ = previous_;
}

void Engine::noEngine() { throw std::logic_error("no engine is running"); }

void Engine::addSystem(EngineSystem* system) {
    ++systemsStamp_;
    // A system added twice is listed once, so its calls still run once a pass.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
    ++systemsStamp_;
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::frame(double unscaledSeconds) {
    // Two clocks run side by side: at a time scale of 0.5, a frame of 0.02 s adds 0.02 to the
    // unscaled time and 0.01 to game time. At a scale of 0 no new physics step falls due, but
    // frame hooks still run.
    unscaledDelta_ = static_cast<float>(unscaledSeconds);
    unscaledTime_ += unscaledSeconds;
    deltaTime_ = static_cast<float>(unscaledSeconds * timeScale_);
    gameTime_ += unscaledSeconds * timeScale_;
    ++frameCount_;

    // By index: a system's call may make another system (ensureSystem), which grows the list.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame();
    // Components woken since the last start pass get their start hook before they see a physics
    // step.
    runStarts();

    // Physics follows game time in fixed steps; the small slack keeps 1/60 s frames from
    // losing a step to rounding.
    const auto due = static_cast<uint64_t>(std::floor(gameTime_ / kFixedStep + 1e-6));
    while (physicsSteps_ < due) physicsStepOnce();

    // Once more for what the physics steps created, so that it has started before its first frame
    // hook.
    runStarts();
    forEachHooked(kFrameHook, [](Component* c) { c->onFrame(); });
    runInvokes();
    resumeRoutines(Routine::Wait::Frame);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
    forEachHooked(kGuiHook, [](Component* c) { c->onGui(); });

    // Objects queued by destroy() stay allocated through the hooks and rendering above and go
    // here. A pending scene load follows, when no hook list is being walked.
    flushDestroyed();
    scenes_->applyPendingLoad();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame();
}

// The step is counted before its hooks run, so a routine that waited since step 7 sees 8 here and
// is due.
void Engine::physicsStepOnce() {
    ++physicsSteps_;
    inPhysics_ = true;
    forEachHooked(kPhysicsStepHook, [](Component* c) { c->onPhysicsStep(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(static_cast<float>(kFixedStep));
    resumeRoutines(Routine::Wait::PhysicsStep);
    inPhysics_ = false;
}

// Calls f on the components of one hook list that are started, enabled, active and not destroyed.
// The state is tested just before each call, because an earlier hook in the same pass may have
// changed it.
template <class F>
void Engine::forEachHooked(Hook hook, F&& f) {
    // The list may be rebuilt only before the walk: inserting or erasing inside the loop would
    // shift the indexes and skip or repeat components.
    mergePending();
    const std::vector<Component*>& list = hooked_[hook];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || c->destroyed_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        f(c);
    }
}

// Brings the hook lists up to date. Each is sorted already, so only the newcomers are sorted and
// then merged in one walk: order and id pairs (0,1), (0,4), (5,2) with a newcomer (0,9) become
// (0,1), (0,4), (0,9), (5,2).
void Engine::mergePending() {
    // Empty slots must go before the merge, since hookOrder reads through the pointers.
    if (hookedDirty_) {
        for (auto& list : hooked_) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        hookedDirty_ = false;
    }
    if (hookedPending_.empty()) return;
    std::sort(hookedPending_.begin(), hookedPending_.end(), hookOrder);
    for (int hook = 0; hook < kHookCount; ++hook) {
        // Merged into a kept list and swapped in: std::inplace_merge would take a buffer from the heap.
        std::vector<Component*>& list = hooked_[hook];
        mergeScratch_.clear();
        auto joining = [hook](const Component* c) { return (c->hooks_ & (1u << hook)) != 0; };
        auto next = hookedPending_.begin();
        // Moves on to a newcomer whose class has this hook, or to the end.
        auto nextJoining = [&] {
            while (next != hookedPending_.end() && !joining(*next)) ++next;
        };
        nextJoining();
        for (Component* c : list) {
            for (; next != hookedPending_.end() && hookOrder(*next, c); ++next, nextJoining()) mergeScratch_.push_back(*next);
            mergeScratch_.push_back(c);
        }
        for (; next != hookedPending_.end(); ++next, nextJoining()) mergeScratch_.push_back(*next);
        // The old list becomes the scratch space for the next one, so no room is given up.
        list.swap(mergeScratch_);
    }
    hookedPending_.clear();
}

// Runs the waiting start hooks in rounds; whatever a hook adds falls to the next round. The limit
// of 64 keeps hooks that create objects without end from holding the frame, and what is left waits
// for the next call.
void Engine::runStarts() {
    std::vector<Component*> nested;
    // If a start hook leads back here, startBatch_ is still being walked by the outer call and
    // must not be touched.
    std::vector<Component*>& batch = starting_ ? nested : startBatch_;
    const bool outer = !starting_;
    starting_ = true;
    // Start hooks may create objects whose own start hooks are due before the first frame hook.
    for (int round = 0; round < 64 && !startPending_.empty(); ++round) {
        batch.clear();
        batch.swap(startPending_);
        std::sort(batch.begin(), batch.end(), hookOrder);  // a total order: see wakeAll
        for (Component* c : batch) {
            // A component disabled and enabled again before its start is queued twice; the second
            // entry is passed over here.
            if (c->destroyed_ || c->started_) continue;
            if (!c->created_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;  // joins again on enable
            // Set before the hook, so that nothing the hook does can start the component a second
            // time.
            c->started_ = true;
            c->onStart();
        }
    }
    batch.clear();
    if (outer) starting_ = false;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::registerComponent(Component& c) {
    c.id_ = nextId();
    // typeid and hooksOf look at the real class, so the component must be fully built by now:
    // during the base constructor both would see a plain Component.
    c.order_ = ExecutionOrder::of(typeid(c));
    c.hooks_ = hooksOf(c);
    // A component with no per-frame hook joins no list and costs the frame loop nothing.
    if (c.hooks_) hookedPending_.push_back(&c);
}

void Engine::wake(GameObject& root) { wakeAll({&root}); }

// Gathers the components of all the given trees first, then sorts and wakes them, so hooks that
// reshape a tree cannot upset the walk.
void Engine::wakeAll(const std::vector<GameObject*>& roots) {
    // Everything built together wakes together, by execution order then creation order, so a
    // class that others read at creation (a clock, the run settings) can be ordered first.
    std::vector<Component*> nestedBatch;
    std::vector<GameObject*> nestedStack;
    std::vector<uint64_t> nestedIds;
    const bool outer = !waking_;
    std::vector<Component*>& batch = outer ? wakeBatch_ : nestedBatch;
    std::vector<GameObject*>& stack = outer ? wakeStack_ : nestedStack;
    std::vector<uint64_t>& ids = outer ? wakeIds_ : nestedIds;
    // Marks the pass as running; outer has to be read before this.
    PassGuard guard(waking_);
    batch.clear();
    stack.clear();
    ids.clear();
    for (GameObject* r : roots) {
        // An inactive object is left out and gets its create hooks later, through activityChanged.
        if (!r->live_ || !r->activeInHierarchy_ || r->destroyPending_) continue;
        stack.push_back(r);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            for (auto& c : o->components_) batch.push_back(c.get());
            // Pushed in reverse, so that the first child comes off the stack first.
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                if ((*it)->live_ && (*it)->activeInHierarchy_ && !(*it)->destroyPending_) stack.push_back(it->get());
        }
    }
    // Ids are unique, so the order is total and a plain sort is as stable as a stable one (which
    // would take a buffer from the heap).
    std::sort(batch.begin(), batch.end(), hookOrder);
    // Component memory is recycled, so the ids are noted beside the pointers: a different id at
    // the same address means another component, which is passed over.
    for (Component* c : batch) ids.push_back(c->id_);
    for (size_t i = 0; i < batch.size(); ++i) {
        // A hook may have destroyed a component of the batch; destroyed ones stay allocated until
        // the end of the frame, so the pointer is still safe to read.
        if (batch[i]->destroyed_ || batch[i]->id_ != ids[i]) continue;
        wakeComponent(*batch[i]);
    }
    batch.clear();
}

// Runs the create hook once in a component's life, then the enable hook if none is outstanding.
// Both flags are set before their hooks, so a hook that leads back here does not run itself again.
void Engine::wakeComponent(Component& c) {
    GameObject& obj = *c.owner_;
    if (c.destroyed_ || !obj.live_ || !obj.activeInHierarchy_ || obj.destroyPending_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        // The create hook may have destroyed the component or switched its object off. If it only
        // disabled the component, the test below holds back the enable hook.
        if (c.destroyed_ || !obj.activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enableHookDone_) {
        c.enableHookDone_ = true;
        // Queued ahead of the enable hook. If that hook disables the component again, runStarts
        // drops the entry and the next enable adds a new one.
        if (!c.started_) startPending_.push_back(&c);
        c.onEnable();
    }
}

// Handles the components of this one object and does not go down to its children. The loops go by
// index because a hook may add components, which can move the list.
void Engine::activityChanged(GameObject& obj, bool nowActive) {
    if (!obj.live_) return;
    if (nowActive) {
        for (size_t i = 0; i < obj.components_.size(); ++i) wakeComponent(*obj.components_[i]);
    } else {
        for (size_t i = 0; i < obj.components_.size(); ++i) {
            Component& c = *obj.components_[i];
            // Switching the object off ends its routines for good; switching it on again does not
            // resume them. Disabling just the component leaves them running.
            if (auto* s = dynamic_cast<Script*>(&c)) stopRoutines(*s);
            if (c.created_ && c.enableHookDone_ && !c.destroyed_) {
                c.enableHookDone_ = false;
                c.onDisable();
            }
        }
    }
}

// Keeps enable and disable hooks in pairs through enableHookDone_. While the object is inactive or
// not yet live, or the component not yet created, only the flag changes, and waking reads it
// later.
void Engine::componentEnabledChanged(Component& c) {
    GameObject& obj = *c.owner_;
    if (!obj.live_ || !obj.activeInHierarchy_ || !c.created_ || c.destroyed_) return;
    if (c.enabled_ && !c.enableHookDone_) {
        c.enableHookDone_ = true;
        if (!c.started_) startPending_.push_back(&c);
        c.onEnable();
    } else if (!c.enabled_ && c.enableHookDone_) {
        c.enableHookDone_ = false;
        c.onDisable();
    }
}

// Only marks and queues the object. Its frame hooks still run until the flush, but waking passes
// it by.
void Engine::destroy(GameObject& obj) {
    if (obj.destroyPending_) return;
    obj.destroyPending_ = true;
    destroyObjects_.push_back(&obj);
}

void Engine::destroy(Component& c) {
    if (c.destroyed_) return;
    // Components have no pending flag as objects do, so the queue itself is searched to keep out
    // duplicates.
    if (std::find(destroyComponents_.begin(), destroyComponents_.end(), &c) == destroyComponents_.end())
        destroyComponents_.push_back(&c);
}

// Runs the hooks and frees the tree before returning, so the caller must not use obj or its
// components afterwards.
void Engine::destroyImmediate(GameObject& obj) { destroyNow(obj); }

// Empties both queues in rounds, single components before whole objects. What the hooks queue
// meanwhile falls to the next round; after 64 rounds the rest stays queued for the next call.
void Engine::flushDestroyed() {
    std::vector<Component*> nestedComps;
    std::vector<GameObject*> nestedObjs, nestedTops;
    const bool outer = !flushing_;
    std::vector<Component*>& comps = outer ? flushComponents_ : nestedComps;
    std::vector<GameObject*>& objs = outer ? flushObjects_ : nestedObjs;
    std::vector<GameObject*>& tops = outer ? flushTops_ : nestedTops;
    flushing_ = true;
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        comps.clear();
        comps.swap(destroyComponents_);
        for (Component* c : comps) {
            if (c->owner_->destroyPending_) continue;  // goes with its object
            GameObject& owner = *c->owner_;
            killComponent(*c);
            // An earlier hook of this batch may have queued it again; it is freed now.
            destroyComponents_.erase(std::remove(destroyComponents_.begin(), destroyComponents_.end(), c),
                                     destroyComponents_.end());
            // Taking the pointer out of its owner's list is what frees the component, so this
            // comes after its hooks and after the queue is cleared of it.
            auto& v = owner.components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
        }
        objs.clear();
        objs.swap(destroyObjects_);
        // Drop objects whose ancestor goes too: the ancestor takes them along.
        tops.clear();
        for (GameObject* o : objs) {
            // If a parent and its child are both queued, only the parent is kept: destroying it
            // frees the child, and a separate entry for the child would then point at freed
            // memory.
            bool nested = false;
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (p->destroyPending_) nested = true;
            if (!nested) tops.push_back(o);
        }
        for (GameObject* o : tops) destroyNow(*o);
    }
    comps.clear();
    objs.clear();
    tops.clear();
    if (outer) flushing_ = false;
}

void Engine::destroyNow(GameObject& obj) {
    // Hooks first, over the whole tree, then free it.
    std::vector<GameObject*> nestedStack, nestedOrder;
    // A destroy hook may destroy another tree at once; that call needs its own lists, as the outer
    // order is still being walked.
    const bool outer = destroyingDepth_++ == 0;
    std::vector<GameObject*>& stack = outer ? doomedStack_ : nestedStack;
    std::vector<GameObject*>& order = outer ? doomedOrder_ : nestedOrder;
    stack.clear();
    order.clear();
    stack.push_back(&obj);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Marked over the whole tree, so that a hook calling destroy() on one of these objects
        // queues nothing.
        o->destroyPending_ = true;
        order.push_back(o);
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    // The tree is still linked and allocated here, so a hook can read its parent, children and
    // sibling components.
    for (GameObject* o : order)
        for (size_t i = 0; i < o->components_.size(); ++i) killComponent(*o->components_[i]);
    Transform::markChanged();
    // Takes ownership from the parent or the scene, which unlinks the tree but keeps it alive
    // until the last line.
    std::unique_ptr<GameObject> owned;
    if (obj.parent_) {
        auto& sib = obj.parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& p) { return p.get() == &obj; });
        if (it != sib.end()) {
            owned = std::move(*it);
            sib.erase(it);
        }
    } else if (obj.scene_) {
        owned = obj.scene_->takeRoot(obj);
    }
    // A pending destroy of something in this tree must not outlive it.
    auto inTree = [&](GameObject* o) { return std::find(order.begin(), order.end(), o) != order.end(); };
    destroyObjects_.erase(std::remove_if(destroyObjects_.begin(), destroyObjects_.end(), inTree), destroyObjects_.end());
    // This filter reads each component's owner_, so it must run before the tree is freed.
    destroyComponents_.erase(std::remove_if(destroyComponents_.begin(), destroyComponents_.end(),
                                            [&](Component* c) { return inTree(c->owner_); }),
                             destroyComponents_.end());
    // Otherwise endConstruction would later mark and wake an object that is gone.
    constructed_.erase(std::remove_if(constructed_.begin(), constructed_.end(), inTree), constructed_.end());
    order.clear();
    // The shared lists are given up before the memory goes, so a destructor that destroys
    // something else can use them.
    --destroyingDepth_;
    owned.reset();
}

// Takes a component out of service without freeing it; a second call does nothing. The disable
// hook runs only if an enable hook is outstanding, and the destroy hook only if the create hook
// was reached.
void Engine::killComponent(Component& c) {
    if (c.destroyed_) return;
    if (c.created_ && c.enableHookDone_) {
        c.enableHookDone_ = false;
        c.onDisable();
    }
    // Set between the two hooks: from here on startRoutine and scheduleInvoke refuse this owner,
    // so the destroy hook cannot leave work behind.
    c.destroyed_ = true;
    if (c.created_) c.onDestroy();
    // After the hooks: the disable hook may still have started routines or delayed calls.
    if (auto* s = dynamic_cast<Script*>(&c)) {
        stopRoutines(*s);
        cancelInvokes(*s, {}, true);
    }
    // The life token expires now and not when the memory is freed, so subscribers see the
    // component as gone at once.
    c.life_.reset();
    for (auto& fn : c.onDeath_) fn();
    c.onDeath_.clear();
    for (int hook = 0; hook < kHookCount; ++hook) {
        if (!(c.hooks_ & (1u << hook))) continue;
        std::vector<Component*>& list = hooked_[hook];
        // Finds the place by binary search, as the list is sorted. An empty slot has no order and
        // counts as not before c, so the search may stop too early; the scans below make up for
        // that.
        auto it = std::lower_bound(list.begin(), list.end(), &c, [](const Component* a, const Component* b) {
            if (!a) return false;
            return hookOrder(a, b);
        });
        bool found = false;
        for (; it != list.end() && *it && (*it)->executionOrder() == c.executionOrder(); ++it)
            if (*it == &c) {
                *it = nullptr;
                // The slot is emptied and not erased, because forEachHooked may be walking this
                // list by index. mergePending closes the gap later.
                hookedDirty_ = found = true;
                break;
            }
        // Reached when empty slots led the search astray, or when the component is still pending
        // and in no list.
        if (!found) {
            auto lin = std::find(list.begin(), list.end(), &c);
            if (lin != list.end()) {
                *lin = nullptr;
                hookedDirty_ = true;
            }
        }
    }
    // Hooks are never called while these two lists are being walked, so the entries can be erased
    // outright.
    hookedPending_.erase(std::remove(hookedPending_.begin(), hookedPending_.end(), &c), hookedPending_.end());
    startPending_.erase(std::remove(startPending_.begin(), startPending_.end(), &c), startPending_.end());
}

// Constructions nest, and only the end of the outermost one wakes what was built. All the trees
// are marked live before the first hook runs, so a hook finds everything built with it live,
// though perhaps not yet created.
void Engine::endConstruction() {
    if (constructionDepth_ <= 0) return;
    if (--constructionDepth_ > 0) return;
    std::vector<GameObject*> nestedRoots, nestedStack;
    const bool outer = !ending_;
    std::vector<GameObject*>& roots = outer ? endRoots_ : nestedRoots;
    std::vector<GameObject*>& stack = outer ? endStack_ : nestedStack;
    PassGuard guard(ending_);
    roots.clear();
    // Leaves constructed_ empty, so that objects built by the hooks below gather there for a pass
    // of their own.
    roots.swap(constructed_);
    for (GameObject* r : roots) {
        stack.clear();
        stack.push_back(r);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->live_ = true;
            for (auto& ch : o->children_) stack.push_back(ch.get());
        }
    }
    wakeAll(roots);
    roots.clear();  // keeps its room for the next copy, as constructed_ keeps the one it got
}

// ---------------------------------------------------------------------------------------------
// Routines

Script::RoutineId Engine::startRoutine(Script& owner, Routine routine) {
    // The handle has left its Routine, so from here the engine must destroy it on every path that
    // does not keep it.
    Routine::Handle h = routine.release();
    if (!h) return 0;
    RoutineEntry e{h, &owner, ++nextRoutineId_, false};
    if (owner.destroyed() || !owner.gameObject().activeInHierarchy()) {
        h.destroy();  // a routine cannot start on an inactive object
        return 0;
    }
    // The routine runs at once up to its first wait. It is listed before that, so that a stop call
    // made from inside it finds its entry.
    routinesPending_.push_back(e);
    RoutineEntry& ref = routinesPending_.back();
    // Routines started by this one may move the vector and leave ref dangling. They are added
    // behind it, so the index still fits.
    const size_t index = routinesPending_.size() - 1;
    if (!resumeOne(ref)) {
        routinesPending_[index].handle.destroy();
        routinesPending_.erase(routinesPending_.begin() + static_cast<std::ptrdiff_t>(index));
        // A result of 0 means that nothing is left running: the routine finished, failed or was
        // stopped before its first wait.
        return 0;
    }
    return e.id;
}

// Runs a routine to its next wait and tells whether to keep it: false once it is done or was
// stopped meanwhile. The handle and id are copied first, since e may dangle after the resume.
bool Engine::resumeOne(RoutineEntry& e) {
    Routine::Handle h = e.handle;
    const Script::RoutineId id = e.id;
    h.promise().wait = Routine::Wait::None;
    ++resumingDepth_;
    h.resume();
    --resumingDepth_;
    // The entry may have moved while the routine ran (other routines started); look it up again.
    bool stopped = false;
    for (auto* list : {&routines_, &routinesPending_})
        for (auto& r : *list)
            if (r.id == id) stopped = r.stopped;
    if (h.done()) {
        // An exception ends only the routine that threw it; it is logged and the frame goes on.
        if (auto err = h.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Debug::logError(std::string("routine failed: ") + ex.what());
            } catch (...) {
                Debug::logError("routine failed");
            }
        }
        return false;
    }
    return !stopped;
}

// Resumes the routines whose wait is over. The Frame pass also serves waits in seconds; the
// PhysicsStep pass serves only waits for a step.
void Engine::resumeRoutines(Routine::Wait kind) {
    if (!routinesPending_.empty()) {
        // Newcomers join only before the pass. Those started during it stay in the pending list,
        // so routines_ does not move under the loop and they wait for the next pass.
        routines_.insert(routines_.end(), routinesPending_.begin(), routinesPending_.end());
        routinesPending_.clear();
    }
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry e = routines_[i];
        if (e.stopped || !e.handle) continue;
        auto& p = e.handle.promise();
        bool due = false;
        if (kind == Routine::Wait::PhysicsStep) {
            // waitMark is the count when the wait began, and the strict comparison keeps a routine
            // from being resumed twice in one step.
            due = p.wait == Routine::Wait::PhysicsStep && p.waitMark < physicsSteps_;
        } else {
            // A wait in seconds needs a later frame as well as the time, so a wait of 0 s still
            // lasts until the next frame. A wait of 0.5 s begun at game time 10.0 ends in the
            // first frame that reaches 10.5.
            if (p.wait == Routine::Wait::Frame) due = p.waitMark < frameCount_;
            else if (p.wait == Routine::Wait::Seconds) due = p.waitMark < frameCount_ && gameTime_ >= p.resumeAt;
        }
        if (!due) continue;
        if (!resumeOne(routines_[i])) routines_[i].stopped = true;
    }
    // Free finished and stopped routines.
    size_t w = 0;
    // Closes the gaps in place and keeps the order: of kept, stopped, kept, the third moves to
    // index 1 and w ends at 2.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].stopped) {
            if (routines_[i].handle) routines_[i].handle.destroy();
        } else {
            routines_[w++] = routines_[i];
        }
    }
    routines_.resize(w);
}

// Only marks the entry, because the routine may be the one running now, and destroying a coroutine
// that is not suspended is undefined. The frame is freed once control is back in the engine.
void Engine::stopRoutine(Script::RoutineId id) {
    for (auto* list : {&routines_, &routinesPending_})
        for (auto& r : *list)
            if (r.id == id) r.stopped = true;
}

void Engine::stopRoutines(const Script& owner) {
    for (auto* list : {&routines_, &routinesPending_})
        for (auto& r : *list)
            if (r.owner == &owner) r.stopped = true;
}

// Goes down through children whether they are active or not.
void Engine::stopRoutinesInTree(GameObject& obj) {
    for (auto& c : obj.components_)
        if (auto* s = dynamic_cast<Script*>(c.get())) stopRoutines(*s);
    for (auto& ch : obj.children_) stopRoutinesInTree(*ch);
}

// Looks at both lists, since a routine just started stays in the pending one until the next pass.
// Stopped entries not yet freed are left out.
size_t Engine::routineCount() const {
    size_t n = 0;
    for (auto* list : {&routines_, &routinesPending_})
        for (auto& r : *list)
            if (!r.stopped) ++n;
    return n;
}

// Leaves in the promise what resumeRoutines will test. The end is set in game time, so at a time
// scale of 0.5 a wait of 1 s takes 2 s of real time.
void WaitSecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
    Engine& e = Engine::current();
    auto& p = h.promise();
    p.wait = Routine::Wait::Seconds;
    p.resumeAt = e.gameTime() + static_cast<double>(seconds);
    p.waitMark = e.frameCount();
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Frame;
    p.waitMark = Engine::current().frameCount();
}

// Begun between steps, the wait ends in the very next one; begun during a step, it ends in the one
// after.
void NextPhysicsStepAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::PhysicsStep;
    p.waitMark = Engine::current().physicsSteps();
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void Engine::scheduleInvoke(Script& owner, const Script::InvokeKey& key, Script::InvokeCall call, float delay,
                            float repeat) {
    // Entries hold a bare pointer to their owner and killComponent cancels them, so none may be
    // added once the owner is destroyed.
    if (owner.destroyed()) return;
    invokes_.push_back(InvokeEntry{&owner, key, call, gameTime_ + delay, repeat, ++invokeSeq_, false});
}

// Marks only, because runInvokes may be in the middle of a pass that relies on the indexes; the
// entries are erased at its end.
void Engine::cancelInvokes(const Script& owner, const Script::InvokeKey& key, bool all) {
    for (auto& e : invokes_)
        if (e.owner == &owner && (all || e.key == key)) e.cancelled = true;
}

bool Engine::hasInvoke(const Script& owner, const Script::InvokeKey& key) const {
    for (auto& e : invokes_)
        if (!e.cancelled && e.owner == &owner && e.key == key) return true;
    return false;
}

void Engine::runInvokes() {
    if (invokes_.empty()) return;
    // Due calls run in order of due time, then of scheduling; calls scheduled meanwhile wait
    // (they are appended, past the entries this pass looks at), so a call that schedules itself
    // again at once cannot hold the frame.
    const size_t known = invokes_.size();
    // Picks the earliest call anew each turn, since the last one may have cancelled others. At
    // time 1.5, calls due at 1.2 (seq 3), 1.0 (seq 5) and 1.0 (seq 4) run as seq 4, 5, 3. The
    // list's current length stands for none found.
    for (;;) {
        size_t best = invokes_.size();
        for (size_t i = 0; i < known; ++i) {
            const auto& e = invokes_[i];
            if (e.cancelled || e.due > gameTime_) continue;
            if (best == invokes_.size() || e.due < invokes_[best].due ||
                (e.due == invokes_[best].due && e.seq < invokes_[best].seq))
                best = i;
        }
        if (best == invokes_.size()) break;
        InvokeEntry& e = invokes_[best];
        // The call may schedule more calls (and move the list), so it runs from copies.
        Script& owner = *e.owner;
        const Script::InvokeKey key = e.key;
        const Script::InvokeCall call = e.call;
        // The next due time counts from the last one and not from now, so a late frame catches up:
        // repeating every 0.1 s and due at 1.0, a call runs three times at time 1.25, for 1.0, 1.1
        // and 1.2.
        if (e.repeat > 0.0f) {
            e.due += e.repeat;
            e.seq = ++invokeSeq_;
        } else {
            // Marked before the call, so that hasInvoke asked from inside it no longer counts this
            // entry.
            e.cancelled = true;
        }
        call(owner, key);
    }
    // Erasing waits until the pass is over, so that the first known entries keep their places
    // throughout.
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
}

}  // namespace engine
