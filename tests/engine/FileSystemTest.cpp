// Replacing a file whose path is a symbolic link: the save file and the settings file are often
// links into a synced folder or a dotfile manager's tree, and a save must reach the linked file.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/FileSystem.h"
#include "support/TempDataDir.h"

namespace engine_file_system_test {

namespace fs = std::filesystem;
using testsupport::TempDataDir;

const std::vector<uint8_t> kOld{1, 2, 3};
const std::vector<uint8_t> kNew{9, 8, 7, 6};

struct Link {
    const char* name;
    // Makes `path` a link in the folder `dir`; returns the file that must end up with the bytes.
    fs::path (*make)(const fs::path& dir, const fs::path& path);
    bool staysLink;
};

const Link kLinks[] = {
    {"AbsoluteIntoAnotherFolder",
     [](const fs::path& dir, const fs::path& path) {
         fs::create_directory(dir / "synced");
         TempDataDir::write((dir / "synced" / "real.dat").string(), kOld);
         fs::create_symlink(dir / "synced" / "real.dat", path);
         return dir / "synced" / "real.dat";
     },
     true},
    {"Relative",
     [](const fs::path& dir, const fs::path& path) {
         fs::create_directory(dir / "synced");
         TempDataDir::write((dir / "synced" / "real.dat").string(), kOld);
         fs::create_symlink("synced/real.dat", path);
         return dir / "synced" / "real.dat";
     },
     true},
    {"ToALink",
     [](const fs::path& dir, const fs::path& path) {
         TempDataDir::write((dir / "real.dat").string(), kOld);
         fs::create_symlink(dir / "real.dat", dir / "middle.dat");
         fs::create_symlink(dir / "middle.dat", path);
         return dir / "real.dat";
     },
     true},
    // Nothing to write through to: the link gives way to the new file, as a plain path would.
    {"Dangling",
     [](const fs::path& dir, const fs::path& path) {
         fs::create_symlink(dir / "gone" / "real.dat", path);
         return path;
     },
     false},
};

void PrintTo(const Link& link, std::ostream* os) { *os << link.name; }

class ReplaceThroughLink : public ::testing::TestWithParam<Link> {
protected:
    TempDataDir dir;
};

TEST_P(ReplaceThroughLink, WritesTheLinkedFileAndLeavesNothingBehind) {
    const fs::path path = dir.path() / "playerData.dat";
    const fs::path file = GetParam().make(dir.path(), path);
    std::string error;
    ASSERT_TRUE(engine::FileSystem::current().replaceFile(path.string(), kNew, error)) << error;
    EXPECT_EQ(TempDataDir::read(file.string()), kNew);
    EXPECT_EQ(TempDataDir::read(path.string()), kNew);
    EXPECT_EQ(fs::is_symlink(path), GetParam().staysLink);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(Links, ReplaceThroughLink, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<Link>& info) { return std::string(info.param.name); });

}  // namespace engine_file_system_test
