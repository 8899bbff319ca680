#include "engine/services/FileSystem.h"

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
}  // namespace

FileSystem& FileSystem::current() {
    static PosixFileSystem real;
    return g_current ? *g_current : real;
}

void FileSystem::setCurrent(FileSystem* fs) { g_current = fs; }

bool FileSystem::replaceFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    const std::string temp = path + ".tmp";
    const Handle h = create(temp, error);
    if (h == kNoHandle) return false;
    bool ok = write(h, bytes, error) && sync(h, error);
    std::string closeError;
    const bool closed = close(h, closeError);
    if (ok && !closed) {
        ok = false;
        error = closeError;
    }
    if (ok) ok = rename(temp, path, error);
    if (!ok) {
        remove(temp);
        return false;
    }
    // The new content is in place; a failed folder sync only weakens durability.
    std::string ignored;
    syncFolder(folderOf(path), ignored);
    return true;
}

}  // namespace engine
