#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TempDataDir.h"

using testsupport::runOvertake;

namespace {

// Unsets environment variables while it lives, and puts back the ones that were set.
class EnvironmentUnset {
public:
    explicit EnvironmentUnset(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& name : names_) {
            const char* value = std::getenv(name.c_str());
            values_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name.c_str());
        }
    }
    ~EnvironmentUnset() {
        for (size_t i = 0; i < names_.size(); ++i)
            if (values_[i]) ::setenv(names_[i].c_str(), values_[i]->c_str(), 1);
    }
    EnvironmentUnset(const EnvironmentUnset&) = delete;
    EnvironmentUnset& operator=(const EnvironmentUnset&) = delete;

private:
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> values_;
};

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

// Every refusal is one line that names what was wrong; status 2 for a wrong argument, 1 for a
// machine the command cannot run on. Run with no display, as a headless machine is.
TEST(CommandLineTest, RefusalsGiveOneLineAndTheirStatus) {
    struct Case {
        const char* name;
        const char* args;
        int status;
        const char* message;
        const char* videoDriver = nullptr;  // SDL_VIDEODRIVER for the run
        const char* script = nullptr;       // an input script for the run
    };
    const Case cases[] = {
        {"an unknown option", "sim --bogus", 2, "--bogus"},
        {"an unknown scene", "sim --scene NoSuchScene", 2, "'NoSuchScene'"},
        {"a shot with no file", "shot", 2, "out is required"},
        {"an unknown mode", "sim --mode fast", 2, "--mode: fast"},
        {"seconds that are text", "sim --seconds abc", 2, "overtake: --seconds: 'abc' is not a number"},
        {"seconds in hex", "sim --seconds 0x10", 2, "'0x10' is not a number"},
        {"seconds with a comma", "sim --seconds 1,5", 2, "'1,5' is not a number"},
        {"seconds that are NaN", "sim --seconds nan", 2, "--seconds: 'nan' is not a finite number"},
        {"seconds that are infinite", "sim --seconds inf", 2, "'inf' is not a finite number"},
        {"seconds past a double", "sim --seconds 1e999", 2, "'1e999' is not a finite number"},
        {"seconds past a day", "sim --seconds 86401", 2, "'86401' is not from 0 to 86400 seconds"},
        {"a shot at NaN", "shot out.png --at nan", 2, "--at: 'nan' is not a finite number"},
        {"a shot at minus infinity", "shot out.png --at -inf", 2, "'-inf' is not a finite number"},
        {"a shot past an hour", "shot out.png --at 3601", 2, "'3601' is not from 0 to 3600 seconds"},
        {"a negative seed", "sim --seed -1", 2, "--seed: '-1' is not from 0 to 4294967295"},
        {"a seed past 32 bits", "sim --seed 4294967296", 2, "'4294967296' is not from 0 to 4294967295"},
        {"a seed that is text", "sim --seed x", 2, "--seed: 'x' is not a whole number"},
        {"a car that is text", "sim --car x", 2, "--car: 'x' is not a whole number"},
        {"a car in between", "sim --car 1.5", 2, "'1.5' is not a whole number"},
        {"a car past the showroom", "sim --car 11", 2, "--car: '11' is not from 0 to 10"},
        {"a car before the showroom", "sim --car -1", 2, "'-1' is not from 0 to 10"},
        {"a shot of a car past the showroom", "shot out.png --car 99", 2, "'99' is not from 0 to 10"},
        {"a size with no height", "shot out.png --size 12x", 2, "--size: '12x' is not WIDTHxHEIGHT"},
        {"a size that wraps around", "shot out.png --size 4294967312x720", 2, "has a side not from 16 to 8192"},
        {"a size with junk after it", "shot out.png --size 1280x720junk", 2, "'1280x720junk' is not WIDTHxHEIGHT"},
        {"a size of nothing", "shot out.png --size 0x720", 2, "'0x720' has a side not from 16 to 8192"},
        {"a negative size", "shot out.png --size -5x720", 2, "has a side not from 16 to 8192"},
        {"a size too big", "shot out.png --size 16385x720", 2, "has a side not from 16 to 8192"},
        {"a size with a plus", "shot out.png --size +1280x720", 2, "is not WIDTHxHEIGHT"},
        {"a picture that is not a png", "shot out.jpg", 2, "shot: 'out.jpg' is not a .png file"},
        {"a picture with no extension", "shot picture", 2, "'picture' is not a .png file"},
        {"a picture in no folder", "shot /no/such/folder/out.png", 2, "shot: no folder '/no/such/folder' to write"},
        {"a picture where nothing can be written", "shot /proc/out.png", 2, "shot: cannot write '/proc/out.png'"},
        {"a picture named like a folder", "shot /tmp/.PNG/", 2, "is not a .png file"},
        {"a report in no folder", "sim --seconds 600 --report /no/such/folder/r.json", 2,
         "--report: no folder '/no/such/folder' to write"},
        {"a report where nothing can be written", "sim --report /proc/r.json", 2, "--report: cannot write"},
        {"a sound file in no folder", "sim --seconds 600 --audio-out /no/such/folder/a.wav", 2,
         "--audio-out: no folder '/no/such/folder' to write"},
        {"a sound file where nothing can be written", "sim --audio-out /proc/a.wav", 2, "--audio-out: cannot write"},
        {"play with no display", "play", 1,
         "overtake: no display to open a window on (DISPLAY is not set); use `overtake shot` or `overtake sim` "
         "headless"},
        {"play on the off-screen driver", "play", 1, "(SDL chose its 'offscreen' driver)", "offscreen"},
        {"a script's picture in no folder", "shot out.png", 2, ".txt:2: shot: no folder '/no/such/folder'", nullptr,
         "0 quit\n0 shot /no/such/folder/a.png\n"},
        {"a script's picture that is not a png", "shot out.png", 2, ".txt:1: shot: 'a.bmp' is not a .png file", nullptr,
         "0 shot a.bmp\n"},
    };
    testsupport::TempDataDir scripts;
    EnvironmentUnset headless({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.videoDriver) ::setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
        std::string args = c.args;
        if (c.script) {
            std::ofstream(scripts.file("run.txt"), std::ios::trunc) << c.script;
            args += " --script " + scripts.file("run.txt");
        }
        const auto r = runOvertake(args);
        ::unsetenv("SDL_VIDEODRIVER");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(CommandLineTest, VersionIsTheProjectVersion) {
    const auto r = runOvertake("--version");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "overtake " OVERTAKE_VERSION "\n");
}

// The shot's extension is any case of .png; the folder check does not leave a file behind.
TEST(CommandLineTest, ShotTakesAnyCaseOfPng) {
    testsupport::TempDataDir data;
    const std::string picture = data.file("Moment.PNG");
    const auto r = runOvertake("shot " + picture + " --at 0.05 --size 64x48");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_EQ(runOvertake("shot " + data.file("gone.png") + " --size 64x").status, 2);
    EXPECT_FALSE(std::filesystem::exists(data.file("gone.png"))) << "a refused shot writes nothing";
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
