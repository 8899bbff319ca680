/*
 * Checks the order in which the game data folder is chosen: a non-empty variable, then the data
 * installed beside the binary, then the source tree. Each case lays out a temporary prefix and
 * hands the variable's value and the bin folder to the resolver as arguments, so the process
 * environment is not changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameDataFolder.h"
#include "support/TempDataDir.h"

namespace engine_game_data_folder_test {

using engine::GameDataFolder;
namespace fs = std::filesystem;

// A prefix laid out as an install makes it: <prefix>/bin, and <prefix>/share/overtake when wanted.
struct Prefix {
    explicit Prefix(bool withData) {
        fs::create_directories(bin());
        if (withData) fs::create_directories(data());
    }
    fs::path bin() const { return dir.path() / "bin"; }
    fs::path data() const { return dir.path() / "share" / "overtake"; }
    // Declared last, yet usable through bin() and data() in the constructor, whose body runs after
    // the members are built.
    testsupport::TempDataDir dir;
};

struct FolderCase {
    const char* name;
    const char* env;
    bool installedData;
    enum { Env, Installed, BuildTree } expected;
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class GameDataFolderChoice : public ::testing::TestWithParam<FolderCase> {};

TEST_P(GameDataFolderChoice, PrefersTheVariableThenTheInstalledCopyThenTheSourceTree) {
    const FolderCase& c = GetParam();
    const Prefix prefix(c.installedData);
    const fs::path got = GameDataFolder::resolve(c.env, prefix.bin());
    switch (c.expected) {
        // Nothing here creates /elsewhere/data: the variable's folder is expected back as given.
        case FolderCase::Env: EXPECT_EQ(got, fs::path(c.env)); break;
        // Paths compare element by element, so a result still spelled bin/../share/overtake would
        // fail.
        case FolderCase::Installed: EXPECT_EQ(got, prefix.data().lexically_normal()); break;
        case FolderCase::BuildTree: EXPECT_EQ(got, GameDataFolder::buildTreeFolder()); break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameDataFolderChoice,
    ::testing::Values(FolderCase{"VariableBeatsAnInstall", "/elsewhere/data", true, FolderCase::Env},
                      FolderCase{"InstalledCopyBesideTheBinary", nullptr, true, FolderCase::Installed},
                      FolderCase{"EmptyVariableIsUnset", "", true, FolderCase::Installed},
                      FolderCase{"NoInstallFallsBackToTheSourceTree", nullptr, false, FolderCase::BuildTree}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace engine_game_data_folder_test
