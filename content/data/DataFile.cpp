#include "content/data/DataFile.h"

#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/core/GameDataFolder.h"

namespace content {

std::filesystem::path DataFile::folder() {
    return engine::GameDataFolder::path();
}

const nlohmann::json& DataFile::load(const std::string& name) {
    static std::map<std::string, nlohmann::json> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const auto path = folder() / name;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open data file " + path.string());
    try {
        return cache.emplace(name, nlohmann::json::parse(in)).first->second;
    } catch (const nlohmann::json::exception& e) {
        throw error(name, e.what());
    }
}

std::runtime_error DataFile::error(const std::string& name, const std::string& what) {
    return std::runtime_error("data file " + (folder() / name).string() + ": " + what);
}

}  // namespace content
