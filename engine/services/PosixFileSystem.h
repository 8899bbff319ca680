/*
 * Declares the FileSystem that works on the disk: whole-file reads in one call, and writes in
 * steps on a Handle from create, which the caller has to close.
 */
#pragma once

#include "engine/services/FileSystem.h"

namespace engine {

// The real file system, through POSIX calls (so that fsync is at hand).
class PosixFileSystem : public FileSystem {
public:
    bool exists(const std::string& path) override;
    // On false, out is empty and error says why. A file of exactly maxBytes is still accepted.
    bool readFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error) override;
    Handle create(const std::string& path, std::string& error) override;
    bool write(Handle h, std::span<const uint8_t> data, std::string& error) override;
    bool sync(Handle h, std::string& error) override;
    bool close(Handle h, std::string& error) override;
    bool rename(const std::string& from, const std::string& to, std::string& error) override;
    bool remove(const std::string& path) override;
    bool syncFolder(const std::string& folder, std::string& error) override;
};

}  // namespace engine
