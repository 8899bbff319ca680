#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The file operations saving needs, behind an interface so that tests can cut a write short,
// fill the disk or refuse permission at any step. Every operation reports failure by its result
// and an error text, never by throwing.
class FileSystem {
public:
    using Handle = int;
    static constexpr Handle kNoHandle = -1;

    virtual ~FileSystem() = default;

    virtual bool exists(const std::string& path) = 0;
    // The whole file; a file larger than maxBytes is an error.
    virtual bool readFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error) = 0;
    // Creates or truncates the file for writing.
    virtual Handle create(const std::string& path, std::string& error) = 0;
    // Writes all of data, or fails.
    virtual bool write(Handle h, std::span<const uint8_t> data, std::string& error) = 0;
    virtual bool sync(Handle h, std::string& error) = 0;
    virtual bool close(Handle h, std::string& error) = 0;
    // Replaces `to` if it exists.
    virtual bool rename(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Makes a rename in the folder durable.
    virtual bool syncFolder(const std::string& folder, std::string& error) = 0;

    // Replaces the file's content so that at every moment the path holds either the old
    // content or the new, never a part: the bytes go to `path + ".tmp"` in the same folder, are
    // synced to the disk, and the temporary file is renamed over the path. On failure the old
    // file is untouched and the temporary file removed. A path that is a link to a file has
    // that file replaced, and stays a link.
    bool replaceFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

    // Writes the whole file in place (created or truncated), for an output read once the command
    // is over (a picture, a report): false on any short write or failed close, as a full disk
    // gives, so that a cut-short file is never taken for a finished one.
    bool writeFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

    // The file system in use: the real one unless a test installed another.
    static FileSystem& current();
    static void setCurrent(FileSystem* fs);  // nullptr: the real one again
};

}  // namespace engine
