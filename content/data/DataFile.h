#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/data/DataError.h"
#include "content/data/DataValue.h"

namespace content {

// The designer's data assets under content/data (cars, maps, tuning, themes, help pages).
class DataFile {
public:
    static std::filesystem::path folder();
    // Parsed once per process and kept; throws DataError when missing, a folder or not JSON.
    static const nlohmann::json& load(const std::string& name);
    // What `from` makes of the file's checked root object. A slip that is not a DataError (a
    // parser exception) still comes back as one naming the file.
    template <class From>
    static auto parse(const std::string& name, From&& from) -> decltype(from(std::declval<const DataValue&>())) {
        const DataValue root(name, load(name));
        try {
            return from(root);
        } catch (const DataError&) {
            throw;
        } catch (const std::exception& e) {
            throw DataError(name + ": " + e.what());
        }
    }
    // Every data file loaded and checked, so that a damaged one stops the game before it starts
    // rather than in the middle of a scene.
    static void checkAll();
};

}  // namespace content
