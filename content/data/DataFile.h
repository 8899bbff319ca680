#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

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
    // The file read by `fromJson`, any fault in it reported against the file.
    template <class FromJson>
    static auto parse(const std::string& name, FromJson fromJson) {
        const nlohmann::json& j = load(name);
        try {
            return fromJson(j);
        } catch (const std::exception& e) {
            throw error(name, e.what());
        }
    }
};

}  // namespace content
