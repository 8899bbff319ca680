#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TempDataDir.h"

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

// The car chosen on the command line, or else the saved one, is the one driven.
TEST(CommandLineTest, SimDrivesTheChosenCar) {
    for (int car : {0, 5, 10}) {
        SCOPED_TRACE(car);
        const auto r = runOvertake("sim --seconds 0.5 --car " + std::to_string(car) + " --report -");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["car"], car);
    }
    testsupport::TempDataDir data;
    ASSERT_EQ(runOvertake("save set currentCarIndex=10 --data-dir " + data.path().string()).status, 0);
    auto r = runOvertake("sim --seconds 0.5 --report - --data-dir " + data.path().string());
    EXPECT_EQ(nlohmann::json::parse(r.out)["car"], 10) << "the saved car";
}

TEST(CommandLineTest, WrongArgumentsGiveOneLineAndStatusTwo) {
    for (const char* args : {"sim --bogus", "sim --seconds abc", "sim --scene NoSuchScene", "shot", "sim --mode fast",
                             "shot out.png --size 12x", "sim --seconds 600 --report /no/such/folder/r.json",
                             "sim --car 11", "sim --car -1", "shot out.png --car 99"}) {
        SCOPED_TRACE(args);
        const auto r = runOvertake(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// A designer's data file with a wrong value or a missing section: the game stops with one line
// that names the file, never with a crash or a bare parser message.
TEST(CommandLineTest, ADamagedDataFileGivesOneLineNamingIt) {
    struct Damage {
        const char* what;
        const char* file;
        std::function<void(nlohmann::json&)> apply;
    };
    const Damage damages[] = {
        {"a number that is text", "tuning.json", [](nlohmann::json& j) { j["car"]["mass"] = "heavy"; }},
        {"an unknown drive axle", "tuning.json", [](nlohmann::json& j) { j["car"]["driveAxle"] = "Hover"; }},
        {"too few autopilot lanes", "tuning.json", [](nlohmann::json& j) { j["autopilot"]["lanes"] = {1.0}; }},
        {"an unknown kind of traffic", "tuning.json",
         [](nlohmann::json& j) { j["traffic"]["kinds"][0]["kind"] = "hovercraft"; }},
        {"traffic with no paint", "tuning.json", [](nlohmann::json& j) { j["traffic"]["kinds"][1].erase("paints"); }},
        {"a traffic pool with no kinds", "tuning.json",
         [](nlohmann::json& j) { j["traffic"]["kinds"] = nlohmann::json::array(); }},
        {"a countdown of nothing", "tuning.json", [](nlohmann::json& j) { j["run"]["countdown"] = 0; }},
        {"a gate pool of one", "tuning.json", [](nlohmann::json& j) { j["gates"]["poolSize"] = 1; }},
        {"a palette that is a number", "themes.json", [](nlohmann::json& j) { j.begin().value()["day"] = 5; }},
        {"a missing theme", "themes.json", [](nlohmann::json& j) { j.erase(j.begin()); }},
        {"a rating past 100", "cars.json", [](nlohmann::json& j) { j["cars"][3]["carSpeed"] = 140; }},
        {"a car of an unknown model", "cars.json", [](nlohmann::json& j) { j["cars"][2]["model"] = "tractor"; }},
        {"a showroom one car short", "cars.json", [](nlohmann::json& j) { j["cars"].erase(10); }},
        {"cars out of order", "cars.json", [](nlohmann::json& j) { std::swap(j["cars"][1], j["cars"][2]); }},
    };
    const std::filesystem::path source = OVERTAKE_DATA_DIR;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        testsupport::TempDataDir data;
        for (const auto& entry : std::filesystem::directory_iterator(source))
            std::filesystem::copy(entry.path(), data.path() / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
        nlohmann::json j = nlohmann::json::parse(std::ifstream(source / d.file));
        d.apply(j);
        std::ofstream(data.path() / d.file, std::ios::trunc) << j.dump();

        ::setenv("OVERTAKE_DATA_DIR", data.path().c_str(), 1);
        const auto r = runOvertake("sim --seconds 0.1 --data-dir " + data.path().string());
        ::unsetenv("OVERTAKE_DATA_DIR");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(d.file), std::string::npos) << r.err;
    }
}

// A data folder that is a file is a wrong argument like any other: one line, status 2, and the
// file is left as it was.
TEST(CommandLineTest, ADataFolderThatIsAFileIsAWrongArgument) {
    testsupport::TempDataDir data;
    const std::string file = data.file("not-a-folder");
    std::ofstream(file) << "keep me";
    for (const char* command : {"save set money=1", "save show", "sim --seconds 0.1"}) {
        SCOPED_TRACE(command);
        const auto r = runOvertake(std::string(command) + " --data-dir " + file);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        std::string content;
        std::getline(std::ifstream(file), content);
        EXPECT_EQ(content, "keep me");
    }
}

TEST(CommandLineTest, HelpListsTheCommands) {
    const auto r = runOvertake("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* cmd : {"play", "sim", "shot", "save"}) EXPECT_NE(r.out.find(cmd), std::string::npos) << cmd;
}

TEST(CommandLineTest, HelpOfEachRunCommandNamesEveryScene) {
    for (const char* cmd : {"play", "sim", "shot"}) {
        const auto r = runOvertake(std::string(cmd) + " --help");
        EXPECT_EQ(r.status, 0) << cmd;
        for (const char* scene : {"MainMenuScene", "CityDayScene", "CityNightScene", "SubDayScene", "SubNightScene",
                                  "ForestScene", "BeachScene"})
            EXPECT_NE(r.out.find(scene), std::string::npos) << cmd << " " << scene;
    }
}

}  // namespace
