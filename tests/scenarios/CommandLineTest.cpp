#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"

using testsupport::runOvertake;

namespace {

TEST(CommandLineTest, SimReportsFramesAndPhysicsSteps) {
    const auto r = runOvertake("sim --seconds 3 --report -");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["frames"], 180);
    EXPECT_EQ(j["physicsSteps"], 150);
    EXPECT_DOUBLE_EQ(j["simulatedSeconds"].get<double>(), 3.0);
    EXPECT_TRUE(j.contains("wallSeconds"));
    EXPECT_TRUE(j.contains("scene"));
    EXPECT_EQ(j["seed"], 1);
}

TEST(CommandLineTest, WrongArgumentsGiveOneLineAndStatusTwo) {
    for (const char* args : {"sim --bogus", "sim --seconds abc", "sim --scene NoSuchScene", "shot", "sim --mode fast",
                             "shot out.png --size 12x"}) {
        SCOPED_TRACE(args);
        const auto r = runOvertake(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(CommandLineTest, HelpListsTheCommands) {
    const auto r = runOvertake("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* cmd : {"play", "sim", "shot", "save"}) EXPECT_NE(r.out.find(cmd), std::string::npos) << cmd;
}

}  // namespace
