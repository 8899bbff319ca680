/*
 * Picks the data folder from an environment value, then a folder relative to the executable, then
 * a path compiled into the binary; only the middle candidate must exist to be chosen.
 */
#include "engine/core/GameDataFolder.h"

#include <cstdlib>
#include <system_error>

// Set by the build: the data folder relative to the installed executable's folder.
#ifndef OVERTAKE_DATA_FROM_BIN
#define OVERTAKE_DATA_FROM_BIN "../share/overtake"
#endif

namespace engine {

std::filesystem::path GameDataFolder::path() {
    static const std::filesystem::path exeDir = executableDir();
    return resolve(std::getenv("OVERTAKE_DATA_DIR"), exeDir);
}

std::filesystem::path GameDataFolder::resolve(const char* env, const std::filesystem::path& executableDir) {
    if (env && *env) return env;
    if (!executableDir.empty()) {
        // With the default relative path, an executable in /opt/bin gives /opt/share/overtake.
        const auto installed = (executableDir / OVERTAKE_DATA_FROM_BIN).lexically_normal();
        // The error code makes a failed check count as no folder instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return buildTreeFolder();
}

std::filesystem::path GameDataFolder::executableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path GameDataFolder::buildTreeFolder() { return OVERTAKE_DATA_DIR; }

}  // namespace engine
