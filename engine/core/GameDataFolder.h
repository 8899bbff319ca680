#pragma once

#include <filesystem>

namespace engine {

// Where the read-only game data (data files, pictures) lives: $OVERTAKE_DATA_DIR when set, else
// the installed copy beside the executable (<prefix>/share/overtake for <prefix>/bin/overtake),
// else the source tree the binary was built from.
class GameDataFolder {
public:
    static std::filesystem::path path();
    // The choice itself, on given inputs; env may be null.
    static std::filesystem::path resolve(const char* env, const std::filesystem::path& executableDir);
    // The running executable's folder; empty when the system does not say.
    static std::filesystem::path executableDir();
    static std::filesystem::path buildTreeFolder();
};

}  // namespace engine
