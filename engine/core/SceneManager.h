#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class GameObject;

// Scenes registered by build index and name; loads happen at the end of the frame.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void registerScene(int buildIndex, std::string name, Builder builder);
    bool hasScene(std::string_view name) const;
    bool hasScene(int buildIndex) const;
    int sceneCount() const { return static_cast<int>(entries_.size()); }
    std::string sceneName(int buildIndex) const;

    // Static facade over the current engine, as game code uses it.
    static void loadScene(int buildIndex);
    static void loadScene(std::string_view name);
    static Scene& activeScene();
    static Scene& persistentScene();
    static void dontDestroyOnLoad(GameObject& obj);

    // Immediate load, outside a frame (start-up, tests). Returns false if not registered.
    bool loadNow(int buildIndex);
    bool loadNow(std::string_view name);
    void applyPendingLoad();  // end of frame
    bool loadPending() const { return pending_.has_value(); }
    // Called with each scene once it is built, before it starts: for what a command adds to
    // every scene the game goes on to load (an empty hook: none).
    void setLoadedHook(std::function<void(Scene&)> hook) { loadedHook_ = std::move(hook); }

    Scene& active() { return *active_; }
    Scene& persistent() { return *persistent_; }
    // Active scene first, then the persistent set. A fixed pair: searches by name or tag run
    // during play and must not allocate.
    std::array<Scene*, 2> loadedScenes();

private:
    struct Entry {
        int buildIndex;
        std::string name;
        Builder builder;
    };
    const Entry* findEntry(int buildIndex) const;
    const Entry* findEntry(std::string_view name) const;
    void load(const Entry& e);

    std::vector<Entry> entries_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<int> pending_;
    std::function<void(Scene&)> loadedHook_;
};

}  // namespace engine
