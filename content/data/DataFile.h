#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace content {

// The designer's data assets under content/data (cars, maps, tuning, themes).
class DataFile {
public:
    static std::filesystem::path folder();
    // Parsed once per process and kept; throws std::runtime_error when missing or malformed.
    static const nlohmann::json& load(const std::string& name);
    // "data file <path>: <what>", for a file that parsed but holds a wrong value.
    static std::runtime_error error(const std::string& name, const std::string& what);
    // What `from` makes of the file; whatever it throws comes back as error() naming the file.
    template <class From>
    static auto parse(const std::string& name, From&& from) -> decltype(from(std::declval<const nlohmann::json&>())) {
        const nlohmann::json& j = load(name);
        try {
            return from(j);
        } catch (const std::exception& e) {
            throw error(name, e.what());
        }
    }
};

}  // namespace content
