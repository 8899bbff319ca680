/*
 * Holds the registered scene builders, the active scene and the persistent one. The static
 * loadScene calls just record a build index, which applyPendingLoad consumes later, while loadNow
 * loads on the spot; both end in load. That empties and replaces the active scene, runs the
 * builder on the new one and then calls the hook, leaving the persistent scene in place.
 */
#include "engine/core/SceneManager.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// A nameless empty scene stands in until the first load, so active() has a scene to return from
// the start.
SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("", -1)), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(int buildIndex, std::string name, Builder builder) {
    // Both keys must be unique, as findEntry returns the first match for either.
    for (auto& e : entries_)
        if (e.buildIndex == buildIndex || e.name == name) throw std::logic_error("scene registered twice: " + name);
    entries_.push_back(Entry{buildIndex, std::move(name), std::move(builder)});
}

bool SceneManager::hasScene(std::string_view name) const { return findEntry(name) != nullptr; }
bool SceneManager::hasScene(int buildIndex) const { return findEntry(buildIndex) != nullptr; }

std::string SceneManager::sceneName(int buildIndex) const {
    const Entry* e = findEntry(buildIndex);
    return e ? e->name : std::string();
}

const SceneManager::Entry* SceneManager::findEntry(int buildIndex) const {
    for (auto& e : entries_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

const SceneManager::Entry* SceneManager::findEntry(std::string_view name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

void SceneManager::loadScene(int buildIndex) {
    SceneManager& m = Engine::current().scenes();
    // Checked before pending_ is touched, so an unknown scene leaves an earlier request standing.
    // A later valid request replaces the earlier one.
    if (!m.findEntry(buildIndex)) {
        Debug::logError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    m.pending_ = buildIndex;
}

void SceneManager::loadScene(std::string_view name) {
    SceneManager& m = Engine::current().scenes();
    const Entry* e = m.findEntry(name);
    if (!e) {
        Debug::logError("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    // Keeps the index rather than the entry's address, which registering another scene could
    // invalidate.
    m.pending_ = e->buildIndex;
}

Scene& SceneManager::activeScene() { return Engine::current().scenes().active(); }
Scene& SceneManager::persistentScene() { return Engine::current().scenes().persistent(); }

void SceneManager::dontDestroyOnLoad(GameObject& obj) {
    // Scenes own roots alone, so asking for a child moves the whole tree it hangs in.
    GameObject& root = obj.root();
    SceneManager& m = Engine::current().scenes();
    if (root.scene() == m.persistent_.get()) return;
    auto owned = root.scene()->takeRoot(root);
    if (owned) m.persistent_->addRoot(std::move(owned));
}

// Leaves pending_ as it is: a load already requested still happens at the next applyPendingLoad.
bool SceneManager::loadNow(int buildIndex) {
    const Entry* e = findEntry(buildIndex);
    if (!e) return false;
    load(*e);
    return true;
}

bool SceneManager::loadNow(std::string_view name) {
    const Entry* e = findEntry(name);
    if (!e) return false;
    load(*e);
    return true;
}

void SceneManager::applyPendingLoad() {
    if (!pending_) return;
    const int index = *pending_;
    // Cleared before the load, so a loadScene call made while the new scene is being built is kept
    // for the next round instead of being wiped.
    pending_.reset();
    if (const Entry* e = findEntry(index)) load(*e);
}

std::array<Scene*, 2> SceneManager::loadedScenes() { return {active_.get(), persistent_.get()}; }

void SceneManager::load(const Entry& entry) {
    Engine& eng = Engine::current();
    // Roots are then destroyed from the back until none is left, so a root added to this scene
    // during the teardown goes too.
    eng.flushDestroyed();
    while (!active_->roots().empty()) eng.destroyImmediate(*active_->roots().back());
    // Systems hear of the unload once the old objects are gone and before the builder makes new
    // ones.
    for (EngineSystem* s : eng.systems()) s->sceneUnloaded();
    active_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
    eng.beginConstruction();
    // Construction has to be ended on both paths, or the mode would outlast a builder that throws.
    // The exception goes on to the caller, and the hook is not called.
    try {
        entry.builder(*active_);
    } catch (...) {
        eng.endConstruction();
        throw;
    }
    eng.endConstruction();
    if (loadedHook_) loadedHook_(*active_);
}

}  // namespace engine
