/*
 * Runs the shot command as a user would and judges it from outside, by its exit status, its error
 * text and the picture files it leaves behind. Each test gets a folder of its own, which holds the
 * pictures and scripts and, where a test passes it on, also serves as the data folder. Scripts are
 * lines of a time in seconds and a command, written to that folder before the run starts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <stb_image.h>

#include "support/RunCommand.h"

namespace scenarios_shot_command_test {

using testsupport::runOvertake;

class ShotCommandTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // Process id plus test name, so test processes running side by side do not delete each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("overtake-shot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    // False when the file is missing or is no readable image. Only the image header is read, not
    // the pixels.
    static bool pngSize(const std::string& file, int& w, int& h) {
        int n = 0;
        return stbi_info(file.c_str(), &w, &h, &n) != 0;
    }
};

TEST_F(ShotCommandTest, WritesAPictureOfTheAskedSizeWithNoDisplay) {
    const auto r =
        runOvertake("shot '" + path("menu.png") + "' --size 320x180 --at 0.5 --verbose --data-dir '" + dir.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(path("menu.png"), w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    EXPECT_NE(r.err.find("offscreen"), std::string::npos) << r.err;
}

TEST_F(ShotCommandTest, AScriptTakesPicturesOnTheWayAndMayEndTheRunEarly) {
    // The quit at 0.4 s comes long before --at 30, yet end.png is still expected: an early end
    // takes the final picture then.
    std::ofstream(dir / "run.txt") << "0.2 shot " << path("early.png") << "\n0.4 quit\n";
    const auto r = runOvertake("shot '" + path("end.png") + "' --size 64x64 --at 30 --script '" + path("run.txt") +
                               "' --data-dir '" + dir.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0;
    EXPECT_TRUE(pngSize(path("early.png"), w, h));
    EXPECT_TRUE(pngSize(path("end.png"), w, h));
    EXPECT_EQ(w, 64);
}

// A picture asked for after the run has stopped is never taken, and the run says so.
TEST_F(ShotCommandTest, APictureAfterTheRunStoppedIsNamedAsNotTaken) {
    struct Case {
        const char* what;
        const char* script;  // "LATE" stands for the late picture's file
        const char* at;
        const char* stoppedAt;
    };
    // Both rows stop at 0.1 s, one through --at and one through quit, with the late picture due at
    // 0.3 s.
    const Case cases[] = {
        {"past --at", "0.3 shot LATE\n", "0.1", "0.1 s"},
        {"after the script's quit", "0.1 quit\n0.3 shot LATE\n", "5", "0.1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.script;
        // Every row must contain LATE, since the result of find is used unchecked; 4 is its
        // length.
        text.replace(text.find("LATE"), 4, path("late.png"));
        std::ofstream(dir / "run.txt") << text;
        const auto r = runOvertake("shot '" + path("end.png") + "' --size 32x32 --at " + c.at + " --script '" +
                                   path("run.txt") + "' --data-dir '" + dir.string() + "'");
        // A missed picture is reported in the error text but does not make the run fail.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path("late.png")));
        EXPECT_NE(r.err.find("picture " + path("late.png") + " (at 0.3 s) not taken: the run stopped at " + c.stoppedAt),
                  std::string::npos)
            << r.err;
    }
}

TEST_F(ShotCommandTest, AnUnknownSceneIsAUsageError) {
    const auto r = runOvertake("shot '" + path("x.png") + "' --scene NoSuchScene");
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(std::filesystem::exists(path("x.png")));
}

}  // namespace scenarios_shot_command_test
