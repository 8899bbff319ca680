#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/services/FileSystem.h"
#include "engine/services/PosixFileSystem.h"

namespace testsupport {

// The real file system with one fault injected into writing. A crash stops everything at
// that point, as a killed process or a power cut would: the operation and every later one do
// nothing and fail, so no clean-up runs. The other faults are errors the game survives.
class FaultyFileSystem : public engine::FileSystem {
public:
    enum class Fault {
        None,
        CrashAfterBytes,     // the write stops after `bytes` bytes of the file, and the process dies
        CrashBeforeSync,
        CrashBeforeClose,
        CrashBeforeRename,
        CrashAfterRename,    // before the folder sync: the new file is in place
        DiskFullAfterBytes,  // ENOSPC after `bytes` bytes
        RefuseCreate,        // EACCES
        SyncFails,           // EIO
        CloseFails,          // EIO (as NFS reports a lost write)
        RenameFails,         // EXDEV, or any rename error
    };

    FaultyFileSystem(Fault fault, size_t bytes = 0) : fault_(fault), bytes_(bytes) { engine::FileSystem::setCurrent(this); }
    ~FaultyFileSystem() override { engine::FileSystem::setCurrent(nullptr); }
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

    bool crashed() const { return dead_; }
    size_t bytesWritten() const { return written_; }

    bool exists(const std::string& path) override { return !dead_ && real_.exists(path); }
    bool readFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error) override {
        return !dead_ && real_.readFile(path, maxBytes, out, error);
    }
    Handle create(const std::string& path, std::string& error) override {
        if (dead_) return kNoHandle;
        if (fault_ == Fault::RefuseCreate) return fail(EACCES, error), kNoHandle;
        open_ = real_.create(path, error);
        return open_;
    }
    bool write(Handle h, std::span<const uint8_t> data, std::string& error) override {
        if (dead_) return false;
        // A crash at the budget kills the process even when the budget is the whole file; a
        // full disk only refuses what goes beyond it.
        const bool crash = fault_ == Fault::CrashAfterBytes && written_ + data.size() >= bytes_;
        const bool full = fault_ == Fault::DiskFullAfterBytes && written_ + data.size() > bytes_;
        if (crash || full) {
            const size_t room = bytes_ - written_;
            if (room > 0 && !real_.write(h, data.first(room), error)) return false;
            written_ += room;
            if (crash) die();
            return fail(ENOSPC, error);
        }
        if (!real_.write(h, data, error)) return false;
        written_ += data.size();
        return true;
    }
    bool sync(Handle h, std::string& error) override {
        if (dead_ || crashAt(Fault::CrashBeforeSync)) return false;
        if (fault_ == Fault::SyncFails) return fail(EIO, error);
        return real_.sync(h, error);
    }
    bool close(Handle h, std::string& error) override {
        if (dead_ || crashAt(Fault::CrashBeforeClose)) return false;
        if (fault_ == Fault::CloseFails) {
            std::string ignored;
            real_.close(h, ignored);
            open_ = kNoHandle;
            return fail(EIO, error);
        }
        open_ = kNoHandle;
        return real_.close(h, error);
    }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        if (dead_ || crashAt(Fault::CrashBeforeRename)) return false;
        if (fault_ == Fault::RenameFails && from.size() > 4 && from.compare(from.size() - 4, 4, ".tmp") == 0)
            return fail(EXDEV, error);
        return real_.rename(from, to, error);
    }
    bool remove(const std::string& path) override { return !dead_ && real_.remove(path); }
    bool syncFolder(const std::string& folder, std::string& error) override {
        if (dead_ || crashAt(Fault::CrashAfterRename)) return false;
        return real_.syncFolder(folder, error);
    }

private:
    bool crashAt(Fault f) {
        if (fault_ == f) die();
        return dead_;
    }
    // The kernel closes a dead process's files; nothing else happens.
    void die() {
        dead_ = true;
        if (open_ != kNoHandle) {
            std::string ignored;
            real_.close(open_, ignored);
            open_ = kNoHandle;
        }
    }
    static bool fail(int err, std::string& error) {
        error = std::strerror(err);
        return false;
    }

    engine::PosixFileSystem real_;
    Fault fault_;
    size_t bytes_;
    size_t written_ = 0;
    bool dead_ = false;
    Handle open_ = kNoHandle;
};

}  // namespace testsupport
