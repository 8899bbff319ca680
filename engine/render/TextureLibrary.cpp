/*
 * Holds one process-wide map from names to textures behind a single mutex. A lookup that misses
 * the map goes to the disk and stores the outcome, null included, so the same name is answered
 * from memory until its entry is replaced, removed or cleared.
 */
#include "engine/render/TextureLibrary.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/core/GameDataFolder.h"

namespace engine {

namespace {
struct Library {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
};
Library& library() {
    static Library lib;
    return lib;
}

std::shared_ptr<Texture> loadNamed(std::string_view name) {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    const fs::path data = GameDataFolder::path();
    candidates.push_back(data / std::string(name));
    candidates.push_back(data / (std::string(name) + ".png"));
    candidates.emplace_back(std::string(name));
    for (const auto& p : candidates) {
        // With an error_code a missing or unreadable path is skipped instead of throwing.
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) continue;
        try {
            return Texture::load(p.string());
        } catch (const std::exception& e) {
            // A file that exists but will not load ends the search, so the later candidates are
            // not tried.
            Debug::logWarning(e.what());
            return nullptr;
        }
    }
    return nullptr;
}
}  // namespace

void TextureLibrary::add(std::string name, std::shared_ptr<Texture> texture) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.textures[std::move(name)] = std::move(texture);
}

void TextureLibrary::remove(std::string_view name) {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    if (auto it = lib.textures.find(name); it != lib.textures.end()) lib.textures.erase(it);
}

std::shared_ptr<Texture> TextureLibrary::find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    if (auto it = lib.textures.find(name); it != lib.textures.end()) return it->second;
    // The mutex stays held during the file read: other callers wait, and two threads cannot load
    // the same name twice.
    auto loaded = loadNamed(name);
    if (!loaded) Debug::logWarning("no picture named '" + std::string(name) + "'");
    lib.textures.emplace(std::string(name), loaded);  // remembered either way: one report per name
    return loaded;
}

void TextureLibrary::clear() {
    auto& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.textures.clear();
}

}  // namespace engine
