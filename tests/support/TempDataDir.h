/*
 * Creates a uniquely named folder, points the application's data folder at it and removes both the
 * override and the folder on destruction. The override is shared by the whole process, so keep
 * just one object alive at a time.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace testsupport {

// A fresh, empty folder for one test, made the persistent data folder while the object lives.
class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "overtake-test-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so pattern holds the real
        // path only after this call.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
        engine::Application::setDataDirOverride(path_);
    }
    ~TempDataDir() {
        engine::Application::clearDataDirOverride();
        std::error_code ec;
        // A test may have removed rights on the folder; deletion needs them back. Errors go into
        // ec because a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    static std::vector<uint8_t> read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened gives an empty vector.
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void write(const std::string& file, const std::vector<uint8_t>& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
