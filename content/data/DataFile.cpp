/*
 * Finds the JSON data files by name, parses them and keeps the result. load() answers from its
 * cache or reads the file, and turns a folder, an unopenable file or bad JSON into a DataError
 * that starts with the file's name. checkAll() asks for the data sets up front, and the first
 * error thrown ends it.
 */
#include "content/data/DataFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>

#include "content/data/CarCatalog.h"
#include "content/data/HowToPages.h"
#include "content/data/MapList.h"
#include "content/data/Theme.h"
#include "content/data/Tuning.h"
#include "engine/core/GameDataFolder.h"
#include "engine/core/JsonErrorText.h"

namespace content {

std::filesystem::path DataFile::folder() {
    return engine::GameDataFolder::path();
}

const nlohmann::json& DataFile::load(const std::string& name) {
    static std::map<std::string, nlohmann::json> cache;
    // Map entries don't move when others are added, so references handed out earlier stay valid.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const auto path = folder() / name;
    std::error_code ec;
    // With the error code, a missing path gives false here instead of throwing, and is reported by
    // the open below.
    if (std::filesystem::is_directory(path, ec)) throw DataError(name + ": " + path.string() + " is a folder, not a file");
    // Cleared so that an older error can't be given as the reason.
    errno = 0;
    std::ifstream in(path);
    // Why, too: a packager's missing file and one the player may not read want different fixes.
    if (!in) {
        const std::string why = errno ? std::string(" (") + std::strerror(errno) + ")" : "";
        throw DataError(name + ": cannot open " + path.string() + why);
    }
    try {
        // Parsing comes before the insertion, so a malformed file leaves no cache entry.
        return cache.emplace(name, nlohmann::json::parse(in)).first->second;
    } catch (const nlohmann::json::exception& e) {
        throw DataError(name + ": not valid JSON: " + engine::JsonErrorText::of(e));
    }
}

void DataFile::checkAll() {
    Tuning::standard();
    CarCatalog::standard();
    MapList::standard();
    HowToPages::standard();
    Theme::get(Theme::Kind::Forest);
}

}  // namespace content
