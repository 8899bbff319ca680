#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDataDir.h"

namespace scenarios_play_command_test {

// A window needs a display: these cases run `play` on a virtual one when xvfb-run is there.
std::string xvfbRun() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::filesystem::path p = std::filesystem::path(dir) / "xvfb-run";
        if (std::filesystem::exists(p)) return p.string();
    }
    return {};
}

// The sound a `play` run made, as SDL's disk driver wrote it (the device's own sample format).
std::vector<char> playedSound(const std::string& xvfb, const testsupport::TempDataDir& dir, const char* settings,
                              bool muteFlag) {
    std::filesystem::create_directories(dir.path() / "config" / "overtake");
    if (*settings) std::ofstream(dir.path() / "config" / "overtake" / "settings.json") << settings;
    std::ofstream(dir.file("run.txt")) << "0 axis Vertical 1\n2 quit\n";
    const std::string sound = dir.file("sound.raw");
    std::vector<std::string> argv = {xvfb, "-a", "-s", "-screen 0 640x360x24", "env",
                                     "XDG_CONFIG_HOME=" + (dir.path() / "config").string(), "SDL_AUDIODRIVER=disk",
                                     "SDL_DISKAUDIOFILE=" + sound, OVERTAKE_EXE, "play", "--scene", "ForestScene",
                                     "--script", dir.file("run.txt"), "--data-dir", dir.path().string()};
    if (muteFlag) argv.push_back("--mute");
    // Two virtual displays started at once may pick the same number; the loser tries again.
    testsupport::ProcessResult r = testsupport::runProcess(argv);
    for (int retry = 0; retry < 3 && r.err.find("Xvfb failed to start") != std::string::npos; ++retry)
        r = testsupport::runProcess(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(sound, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The player's mute is kept from one game to the next, and --mute silences one game.
TEST(PlayCommandTest, TheSavedMuteAndTheMuteFlagSilenceTheGame) {
#if defined(OVERTAKE_SANITIZED)
    GTEST_SKIP() << "a real window's libraries keep what the leak check would report; the plain build runs this";
#endif
    const std::string xvfb = xvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "no xvfb-run for a window";
    struct Case {
        const char* name;
        const char* settings;  // settings.json, "" for none
        bool muteFlag;
        bool silent;
    };
    const Case cases[] = {
        {"the defaults", "", false, false},
        {"muted on the page last time", "{\"muted\": true}", false, true},
        {"--mute", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataDir dir;
        const std::vector<char> sound = playedSound(xvfb, dir, c.settings, c.muteFlag);
        ASSERT_FALSE(sound.empty()) << "the game opened SDL's disk driver";
        const bool silent = std::all_of(sound.begin(), sound.end(), [](char b) { return b == 0; });
        EXPECT_EQ(silent, c.silent);
    }
}

}  // namespace scenarios_play_command_test
