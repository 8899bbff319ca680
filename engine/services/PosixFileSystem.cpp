/*
 * Works on files through raw POSIX descriptors and reports failure by a false result or kNoHandle,
 * mostly with a message in error. Reading takes one call, bounded by a size limit; writing goes in
 * steps on a Handle, which is the descriptor itself. The class keeps no state, so the order of
 * calls is up to the caller. For a replacement that survives a crash, that order is create under
 * another name, write, sync, close, rename over the old file, then syncFolder.
 */
#include "engine/services/PosixFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
// Reads errno, so call it straight after the failing call, before another one such as close can
// overwrite the value.
std::string describe(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}
}  // namespace

// Also true for a folder. A dangling symbolic link gives false, just as a missing file does.
bool PosixFileSystem::exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool PosixFileSystem::readFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    // Not blocking: a named pipe where the file should be would wait for a writer forever, and
    // the check below turns it away; reads of a regular file never wait anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = describe("cannot open", path);
        return false;
    }
    bool ok = true;
    struct stat st;
    // The open descriptor is examined, not the path, so the checks and the reads concern the same
    // file even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path;
        ok = false;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    } else {
        out.reserve(static_cast<size_t>(st.st_size));
        uint8_t buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = describe("cannot read", path);
                ok = false;
                break;
            }
            if (n == 0) break;
            // The size seen by fstat can be out of date, so the limit is checked again. With
            // maxBytes 10, a file of 8 bytes that grows to 12 passes the first check and is turned
            // away here.
            if (out.size() + static_cast<size_t>(n) > maxBytes) {
                error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
                ok = false;
                break;
            }
            out.insert(out.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    // Bytes read before a failure are dropped, so a caller never sees part of a file.
    if (!ok) out.clear();
    return ok;
}

FileSystem::Handle PosixFileSystem::create(const std::string& path, std::string& error) {
    // O_TRUNC empties an existing file at once, before any new data is written.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) error = describe("cannot create", path);
    return fd < 0 ? kNoHandle : fd;
}

bool PosixFileSystem::write(Handle h, std::span<const uint8_t> data, std::string& error) {
    size_t done = 0;
    // One call may take only part of the data: if 4 of 10 bytes go out, the next pass sends 6 from
    // offset 4. Empty data succeeds without a call.
    while (done < data.size()) {
        const ssize_t n = ::write(h, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("cannot write: ") + (n < 0 ? std::strerror(errno) : "no progress");
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool PosixFileSystem::sync(Handle h, std::string& error) {
    if (::fsync(h) == 0) return true;
    error = std::string("cannot sync: ") + std::strerror(errno);
    return false;
}

bool PosixFileSystem::close(Handle h, std::string& error) {
    // Not tried again on failure: Linux releases the descriptor even then, and its number may
    // already belong to another file.
    if (::close(h) == 0) return true;
    error = std::string("cannot close: ") + std::strerror(errno);
    return false;
}

bool PosixFileSystem::rename(const std::string& from, const std::string& to, std::string& error) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    error = "cannot rename " + from + " to " + to + ": " + std::strerror(errno);
    return false;
}

bool PosixFileSystem::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// A rename changes the folder's entries, not the file, so syncing the file alone does not make the
// new name durable.
bool PosixFileSystem::syncFolder(const std::string& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = describe("cannot open folder", folder);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = describe("cannot sync folder", folder);
    ::close(fd);
    return ok;
}

}  // namespace engine
