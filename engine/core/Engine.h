#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"

namespace engine {

class Component;
class GameObject;
class EngineSystem;
class SceneManager;

// The frame loop and everything that is global to a running game: the hook lists, frame
// routines, delayed calls, the clock, deferred destruction and the scene manager. One Engine is
// current at a time (tests make a fresh one per case).
//
// One frame: beginFrame of the systems (input) -> start hooks due -> as many physics steps as
// scaled time calls for (each: physics-step hooks, physicsStep of the systems, routines waiting
// for the step) -> start hooks due -> frame hooks -> delayed calls due -> routines due -> render
// -> gui hooks -> end of frame (destruction, scene loads).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current() {
        if (!current_) noEngine();
        return *current_;
    }
    static bool exists() { return current_ != nullptr; }

    SceneManager& scenes() { return *scenes_; }

    void addSystem(EngineSystem* system);  // not owned; kept in order of adding
    void removeSystem(EngineSystem* system);
    const std::vector<EngineSystem*>& systems() const { return systems_; }
    // The system of type T, made and owned by this engine on first use (physics, input, ...).
    // Remembered per type until any engine's list of systems changes: game code asks for input
    // and physics many times a step.
    template <class T>
    T& ensureSystem() {
        struct Last {
            const Engine* engine = nullptr;
            uint64_t stamp = 0;
            T* system = nullptr;
        };
        static Last last;
        if (last.engine == this && last.stamp == systemsStamp_) return *last.system;
        T* t = system<T>();
        if (!t) {
            auto owned = std::make_unique<T>();
            t = owned.get();
            ownedSystems_.push_back(std::move(owned));
            addSystem(t);
        }
        last = {this, systemsStamp_, t};
        return *t;
    }
    template <class T>
    T* system() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // Runs one frame of the given unscaled duration.
    void frame(double unscaledSeconds);

    // Quit request: the loop ends after the current frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Clock.
    double gameTime() const { return gameTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return inPhysics_ ? 0.02f : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    uint64_t frameCount() const { return frameCount_; }
    uint64_t physicsSteps() const { return physicsSteps_; }
    bool inPhysicsStep() const { return inPhysics_; }
    static constexpr double kFixedStep = 0.02;

    // Object lifecycle (used by GameObject, Scene, templates).
    uint64_t nextId() { return ++ids_; }
    void registerComponent(Component& c);
    void wake(GameObject& root);  // creation and enable hooks for a live, active tree
    void wakeComponent(Component& c);  // creation and enable hooks of one component, if due
    void activityChanged(GameObject& obj, bool nowActive);
    void componentEnabledChanged(Component& c);
    void destroy(GameObject& obj);     // at the end of the frame
    void destroy(Component& c);        // at the end of the frame
    void destroyImmediate(GameObject& obj);  // scene unload only
    void flushDestroyed();

    // Construction mode: objects made while it is on are not live until it ends, then the
    // outermost end wakes them (construct, configure, then wake).
    void beginConstruction() { ++constructionDepth_; }
    void endConstruction();
    bool constructing() const { return constructionDepth_ > 0; }
    void noteConstructed(GameObject& root) { constructed_.push_back(&root); }

    // Routines and delayed calls.
    Script::RoutineId startRoutine(Script& owner, Routine routine);
    void stopRoutine(Script::RoutineId id);
    void stopRoutines(const Script& owner);
    void stopRoutinesInTree(GameObject& obj);
    size_t routineCount() const;
    void scheduleInvoke(Script& owner, const Script::InvokeKey& key, Script::InvokeCall call, float delay, float repeat);
    void cancelInvokes(const Script& owner, const Script::InvokeKey& key, bool all);
    bool hasInvoke(const Script& owner, const Script::InvokeKey& key) const;

    // Hook passes, exposed so tests and tools can drive parts of a frame.
    void runStarts();

private:
    friend struct WaitSecondsAwaiter;
    friend struct NextFrameAwaiter;
    friend struct NextPhysicsStepAwaiter;

    struct RoutineEntry {
        Routine::Handle handle;
        Script* owner;
        Script::RoutineId id;
        bool stopped;
    };
    struct InvokeEntry {
        Script* owner;
        Script::InvokeKey key;
        Script::InvokeCall call;
        double due;
        float repeat;
        uint64_t seq;
        bool cancelled;
    };

    // The per-frame hooks, one list of components each (see hooked_).
    enum Hook { kPhysicsStepHook, kFrameHook, kGuiHook, kHookCount };
    template <class F>
    void forEachHooked(Hook hook, F&& f);
    void mergePending();
    void physicsStepOnce();
    void resumeRoutines(Routine::Wait kind);
    bool resumeOne(RoutineEntry& e);
    void runInvokes();
    void wakeAll(const std::vector<GameObject*>& roots);
    void destroyNow(GameObject& obj);
    void killComponent(Component& c);

    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
    // Bumped whenever any engine's systems change (and as engines come and go), so what
    // ensureSystem remembers is never stale.
    static inline uint64_t systemsStamp_ = 0;
    static inline Engine* current_ = nullptr;
    [[noreturn]] static void noEngine();

    // The components whose class has each per-frame hook (physics step, frame, gui), each list
    // sorted by (order, id); the others would be called for nothing.
    std::vector<Component*> hooked_[kHookCount];
    std::vector<Component*> hookedPending_;
    std::vector<Component*> startPending_;
    bool hookedDirty_ = false;

    std::vector<RoutineEntry> routines_;
    std::vector<RoutineEntry> routinesPending_;
    Script::RoutineId nextRoutineId_ = 0;
    int resumingDepth_ = 0;

    std::vector<InvokeEntry> invokes_;
    uint64_t invokeSeq_ = 0;

    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    // Working lists of the start and destruction passes, kept so that a frame that starts or
    // frees something does not allocate; a pass run again from inside a hook uses its own.
    std::vector<Component*> startBatch_;
    std::vector<Component*> flushComponents_;
    std::vector<GameObject*> flushObjects_;
    std::vector<GameObject*> flushTops_;
    std::vector<GameObject*> doomedStack_;
    std::vector<GameObject*> doomedOrder_;
    std::vector<Component*> mergeScratch_;
    std::vector<Component*> wakeBatch_;
    std::vector<GameObject*> wakeStack_;
    std::vector<uint64_t> wakeIds_;
    std::vector<GameObject*> endRoots_;
    std::vector<GameObject*> endStack_;
    bool starting_ = false;
    bool flushing_ = false;
    bool waking_ = false;
    bool ending_ = false;
    // Marks a pass as running while it is in scope, so a pass run again from inside a hook takes
    // its own lists; cleared on the way out, a throwing hook included.
    struct PassGuard {
        bool& running;
        bool outer;
        explicit PassGuard(bool& r) : running(r), outer(!r) { running = true; }
        ~PassGuard() {
            if (outer) running = false;
        }
        PassGuard(const PassGuard&) = delete;
        PassGuard& operator=(const PassGuard&) = delete;
    };
    int destroyingDepth_ = 0;
    std::vector<GameObject*> constructed_;
    int constructionDepth_ = 0;

    double gameTime_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
    uint64_t physicsSteps_ = 0;
    double physicsTime_ = 0.0;
    bool inPhysics_ = false;
    bool quitRequested_ = false;
    uint64_t ids_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace engine
