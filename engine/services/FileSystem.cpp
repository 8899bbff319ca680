#include "engine/services/FileSystem.h"

#include <filesystem>
#include <system_error>

#include "engine/services/PosixFileSystem.h"

namespace engine {

namespace {
FileSystem* g_current = nullptr;

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A link to a file is written through: renaming over the link itself would turn it into a
// file of its own and leave its target (in a synced folder, a dotfile manager's tree) with the
// old content. A link to nothing, or to something that is not a file, is replaced as before.
std::string fileBehind(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec || !std::filesystem::is_regular_file(target, ec)) return path;
    return target.string();
}
}  // namespace

FileSystem& FileSystem::current() {
    static PosixFileSystem real;
    return g_current ? *g_current : real;
}

void FileSystem::setCurrent(FileSystem* fs) { g_current = fs; }

bool FileSystem::replaceFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    const std::string file = fileBehind(path);
    const std::string temp = file + ".tmp";
    const Handle h = create(temp, error);
    if (h == kNoHandle) return false;
    bool ok = write(h, bytes, error) && sync(h, error);
    std::string closeError;
    const bool closed = close(h, closeError);
    if (ok && !closed) {
        ok = false;
        error = closeError;
    }
    if (ok) ok = rename(temp, file, error);
    if (!ok) {
        remove(temp);
        return false;
    }
    // The new content is in place; a failed folder sync only weakens durability.
    std::string ignored;
    syncFolder(folderOf(file), ignored);
    return true;
}

bool FileSystem::writeFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    const Handle h = create(path, error);
    if (h == kNoHandle) return false;
    const bool written = write(h, bytes, error);
    std::string closeError;
    const bool closed = close(h, closeError);
    if (written && !closed) error = closeError;
    return written && closed;
}

}  // namespace engine
