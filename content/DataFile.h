#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace content {

// The designer's data assets under content/data (cars, maps, tuning, themes).
class DataFile {
public:
    static std::filesystem::path folder();
    // Parsed once per process and kept; throws std::runtime_error when missing or malformed.
    static const nlohmann::json& load(const std::string& name);
};

}  // namespace content
