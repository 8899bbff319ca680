/*
 * Runs the overtake program with many argument lists and judges it from outside, by its exit
 * status, its standard output, its standard error and the files it leaves. Most tests go through
 * runOvertake; those that need a pipe or a redirection hand a line to /bin/sh through runProcess.
 * Larger tests are tables of cases: a loop prepares a temporary folder, input script or
 * environment, runs the command and compares the result with the row, with SCOPED_TRACE naming the
 * row on failure. Environment variables are state of the whole test process, so they are set just
 * before a run and cleared after it, with EnvironmentUnset restoring the caller's values at the
 * end. Reports and saves are read back as JSON from standard output.
 */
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

#include "support/Process.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace scenarios_command_line_test {

using testsupport::runOvertake;

// Unsets environment variables while it lives, and puts back the ones that were set.
class EnvironmentUnset {
public:
    // Saves and clears in one pass, so values_[i] belongs to names_[i]. The text is copied into a
    // std::string before unsetenv, because the pointer getenv returns need not stay valid once the
    // environment changes.
    explicit EnvironmentUnset(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& name : names_) {
            const char* value = std::getenv(name.c_str());
            values_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name.c_str());
        }
    }
    // Only variables that had a value are written back. One that was unset before and is set
    // during the object's life is not cleared here, which is why the tests unset SDL_VIDEODRIVER
    // themselves after use.
    ~EnvironmentUnset() {
        for (size_t i = 0; i < names_.size(); ++i)
            if (values_[i]) ::setenv(names_[i].c_str(), values_[i]->c_str(), 1);
    }
    // A copy would restore the same variables a second time, perhaps after other code had changed
    // them.
    EnvironmentUnset(const EnvironmentUnset&) = delete;
    EnvironmentUnset& operator=(const EnvironmentUnset&) = delete;

private:
    std::vector<std::string> names_;
    // Parallel to names_. An empty optional means the variable was not set, which differs from a
    // variable set to the empty string.
    std::vector<std::optional<std::string>> values_;
};

TEST(CommandLineTest, SimReportsFramesAndPhysicsSteps) {
    // The dash sends the JSON report to standard output, which is why r.out can be parsed whole:
    // other text there would make the parse throw.
    const auto r = runOvertake("sim --seconds 3 --report -");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // Frames and physics steps run at different fixed rates of simulated time: 180 / 3 s = 60
    // frames a second, and 150 / 3 s = 50 steps a second. A change to either rate has to change
    // these numbers.
    EXPECT_EQ(j["frames"], 180);
    EXPECT_EQ(j["physicsSteps"], 150);
    EXPECT_DOUBLE_EQ(j["simulatedSeconds"].get<double>(), 3.0);
    EXPECT_TRUE(j.contains("wallSeconds"));
    EXPECT_TRUE(j.contains("scene"));
    // No --seed is given, so this pins the default seed.
    EXPECT_EQ(j["seed"], 1);
}

// The car chosen on the command line, or else the saved one, is the one driven.
TEST(CommandLineTest, SimDrivesTheChosenCar) {
    // The two ends and the middle of the accepted range, which the refusals below give as 0 to 10.
    for (int car : {0, 5, 10}) {
        SCOPED_TRACE(car);
        const auto r = runOvertake("sim --seconds 0.5 --car " + std::to_string(car) + " --report -");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["car"], car);
    }
    testsupport::TempDataDir data;
    // Stores the car in a save in its own folder. The next run names that folder but gives no
    // --car, so 10 can only come from the file.
    ASSERT_EQ(runOvertake("save set currentCarIndex=10 --data-dir " + data.path().string()).status, 0);
    auto r = runOvertake("sim --seconds 0.5 --report - --data-dir " + data.path().string());
    EXPECT_EQ(nlohmann::json::parse(r.out)["car"], 10) << "the saved car";
}

// The autopilot drives the run a Restart builds anew, and a run reached through the menus.
TEST(CommandLineTest, TheAutopilotDrivesEveryRunTheCommandGoesOnTo) {
    struct Case {
        const char* name;
        const char* scene;
        const char* script;
    };
    // Script lines are a time in seconds, an action and its target. The restart comes at 5.5 s and
    // the map's play button at 3 s, so of the 25 s either new run has about 20 s left, countdown
    // included.
    const Case cases[] = {
        {"restart", "ForestScene", "5 key Escape\n5.5 click PauseMenu/RestartButton\n"},
        {"from the title", "MainMenuScene",
         "0.5 click TitleButton\n1 click PlayButton\n2 click NextButton\n3 click MapPlayButton\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataDir data;
        const auto script = data.path() / "run.txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the command reads it.
        std::ofstream(script) << c.script;
        const auto r = runOvertake(std::string("sim --autopilot --seconds 25 --report - --scene ") + c.scene +
                                   " --script " + script.string() + " --data-dir " + data.path().string());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        // In the second case the run starts in MainMenuScene, so this shows that the clicks really
        // led into a road scene; without it a stuck menu would show up only as a car that did not
        // move.
        EXPECT_EQ(j["activeScene"], "ForestScene");
        // The new run has had about 15 s past its countdown: held gas covers far more than this.
        EXPECT_GT(j["player"]["position"][2].get<double>(), 100.0) << r.out;
    }
}

// Every refusal is one line that names what was wrong; status 2 for a wrong argument, 1 for a
// machine the command cannot run on. Run with no display, as a headless machine is.
TEST(CommandLineTest, RefusalsGiveOneLineAndTheirStatus) {
    // One row of the table. The message is searched for as a substring, so a row may give the
    // whole line or just the part that matters; the last two fields default to null, meaning no
    // driver and no script.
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
        {"an unknown weather", "sim --weather cloudy", 2, "--weather: 'cloudy' is not sunny or rainy"},
        {"an unknown mode", "sim --mode fast", 2, "overtake: --mode: 'fast' is not endless or time-attack"},
        {"an unknown road", "shot out.png --road three-way", 2, "--road: 'three-way' is not one-way or two-way"},
        {"an unknown time of day", "sim --daytime noon", 2, "--daytime: 'noon' is not day or night"},
        {"an unknown network", "save show --network lan", 2, "--network: 'lan' is not wifi, carrier or none"},
        {"a scene in the wrong case", "play --scene forestscene", 2, "--scene: 'forestscene' is not MainMenuScene, "},
        {"a car with no value", "sim --car", 2, "overtake: --car needs a value"},
        {"seconds with no value", "sim --seconds", 2, "overtake: --seconds needs a value"},
        {"a network with no value", "play --network", 2, "overtake: --network needs a value"},
        {"a seed given twice", "sim --seed 1 --seed 2", 2, "overtake: --seed is given more than once"},
        {"a script that is not there", "sim --script /no/such/script.txt", 2, "--script: no file '/no/such/script.txt'"},
        {"a script that is a folder", "sim --script /tmp", 2, "--script: '/tmp' is a folder, not a file"},
        {"save with nothing to do", "save", 2, "overtake: save needs show or set"},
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
        {"a seed past 64 bits", "sim --seed 99999999999999999999999", 2,
         "--seed: '99999999999999999999999' is not from 0 to 4294967295"},
        {"a car far below the first", "sim --car -99999999999999999999", 2,
         "--car: '-99999999999999999999' is not from 0 to 10"},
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
        // Its header counts the bytes in 32 bits: a day of sound would wrap around to a short file.
        {"a sound file longer than a WAV holds", "sim --seconds 86400 --audio-out a.wav", 2,
         "overtake: --audio-out: a WAV file holds at most 22369 s of the run's sound; ask for fewer --seconds"},
        {"play with no display", "play", 1,
         "overtake: no display to open a window on (DISPLAY is not set); use `overtake shot` or `overtake sim` "
         "headless"},
        {"play's options with no command", "--fullscreen", 1, "no display to open a window on (DISPLAY is not set)"},
        {"an unknown option with no command", "--bogus", 2, "--bogus"},
        {"play on the off-screen driver", "play", 1, "(SDL chose its 'offscreen' driver)", "offscreen"},
        {"a script's picture in no folder", "shot out.png", 2, ".txt:2: shot: no folder '/no/such/folder'", nullptr,
         "0 quit\n0 shot /no/such/folder/a.png\n"},
        {"a script's picture that is not a png", "shot out.png", 2, ".txt:1: shot: 'a.bmp' is not a .png file", nullptr,
         "0 shot a.bmp\n"},
    };
    testsupport::TempDataDir scripts;
    // Must come before the loop, so that no row sees the display or driver of the machine running
    // the tests. The list holds both the X11 and the Wayland variable, as either could give SDL a
    // window.
    EnvironmentUnset headless({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for this row alone; it is unset again right after the run, or later rows that expect
        // no display would inherit the driver.
        if (c.videoDriver) ::setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
        std::string args = c.args;
        if (c.script) {
            // Rows share one file name, so the file is truncated: leftover lines of a longer
            // script would change the line number the message gives.
            std::ofstream(scripts.file("run.txt"), std::ios::trunc) << c.script;
            args += " --script " + scripts.file("run.txt");
        }
        const auto r = runOvertake(args);
        ::unsetenv("SDL_VIDEODRIVER");
        EXPECT_EQ(r.status, c.status) << r.err;
        // Counting line ends catches both a message with no newline and one followed by extra text
        // such as a usage page.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(CommandLineTest, VersionIsTheProjectVersion) {
    const auto r = runOvertake("--version");
    EXPECT_EQ(r.status, 0) << r.err;
    // OVERTAKE_VERSION is a string literal macro, joined to its neighbours at compile time, so
    // this compares with the version the test was built with and must match to the last newline.
    EXPECT_EQ(r.out, "overtake " OVERTAKE_VERSION "\n");
}

// The shot's extension is any case of .png; the folder check does not leave a file behind.
TEST(CommandLineTest, ShotTakesAnyCaseOfPng) {
    testsupport::TempDataDir data;
    const std::string picture = data.file("Moment.PNG");
    // A very early moment and a tiny size keep the rendering short; 64x48 is within the 16 to 8192
    // allowed for a side.
    const auto r = runOvertake("shot " + picture + " --at 0.05 --size 64x48");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(picture));
    // The path is fine here and the size is not, so the refusal comes from another option while
    // the picture's folder exists and could have been written to.
    EXPECT_EQ(runOvertake("shot " + data.file("gone.png") + " --size 64x").status, 2);
    EXPECT_FALSE(std::filesystem::exists(data.file("gone.png"))) << "a refused shot writes nothing";
}

// A designer's data file that is damaged, missing or of the wrong shape: every command stops
// before it starts, with one line that names the file and the key, and status 2.
TEST(CommandLineTest, ADamagedDataFileStopsEveryCommandNamingTheFileAndKey) {
    // One way to spoil one data file. The function gets the path of a file in a fresh copy, so it
    // may rewrite, delete or replace it freely.
    struct Damage {
        const char* what;
        const char* file;
        std::function<void(const std::filesystem::path&)> apply;  // on the copy of the file
        const char* message;
    };
    // Makes a damage that changes one value and leaves the rest of the file valid, so the message
    // must come from the check of that key. The change is captured by value because the returned
    // function is called long after edit has returned.
    const auto edit = [](std::function<void(nlohmann::json&)> change) {
        return [change](const std::filesystem::path& file) {
            // The reading stream is a temporary that is closed at the end of this statement,
            // before the same path is truncated for writing below.
            nlohmann::json j = nlohmann::json::parse(std::ifstream(file));
            change(j);
            std::ofstream(file, std::ios::trunc) << j.dump();
        };
    };
    // Makes a damage that writes raw text, for content that a JSON object cannot be edited into:
    // broken syntax, or 1e999, which does not fit a double. Keeping just the pointer is fine
    // because the callers pass string literals, which live as long as the program.
    const auto replace = [](const char* text) {
        return [text](const std::filesystem::path& file) { std::ofstream(file, std::ios::trunc) << text; };
    };
    // The values are chosen to break careless conversions: 1e39 fits a double but is past the
    // largest float, about 3.4e38, and 2147483648 is 2^31, one more than INT_MAX. The longer
    // messages also pin the allowed range and the value found.
    const Damage damages[] = {
        {"an endless ground", "tuning.json", edit([](nlohmann::json& j) { j["road"]["groundWidth"] = 1e39; }),
         "overtake: tuning.json: road.groundWidth must be a finite number from 1 to 1000 (got 1e+39)"},
        {"a road piece too long to paint", "tuning.json", edit([](nlohmann::json& j) { j["road"]["pieceLength"] = 1.4e8; }),
         "overtake: tuning.json: road.pieceLength must be"},
        {"a scenery pool of INT_MAX", "tuning.json",
         edit([](nlohmann::json& j) { j["environment"]["poolSize"] = 2147483647; }),
         "overtake: tuning.json: environment.poolSize must be a whole number"},
        {"a prop density of 2^31", "themes.json", edit([](nlohmann::json& j) { j["forest"]["props"]["pine"] = 2147483648.0; }),
         "overtake: themes.json: forest.props.pine must be"},
        {"a car of a billion tonnes", "tuning.json", edit([](nlohmann::json& j) { j["car"]["mass"] = 1e30; }),
         "overtake: tuning.json: car.mass must be"},
        {"a rating past 100", "cars.json", edit([](nlohmann::json& j) { j["cars"][3]["carSpeed"] = 140; }),
         "overtake: cars.json: cars[3].carSpeed must be"},
        {"a whole file of null", "tuning.json", replace("null"),
         "overtake: tuning.json: the whole file must be a JSON object {...} (got null)"},
        {"help pages of null", "howto.json", replace("null"), "overtake: howto.json: the whole file must be a JSON object"},
        {"a file that is not JSON", "maps.json", replace("{\"maps\": ["), "overtake: maps.json: not valid JSON: parse error"},
        {"a number past a double", "tuning.json", replace("{\"road\": {\"pieceLength\": 1e999}}"),
         "overtake: tuning.json: not valid JSON: number overflow"},
        {"a folder where a file should be", "cars.json",
         [](const std::filesystem::path& file) {
             // The file has to go first, since a directory cannot be created where a file already
             // stands.
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
         },
         "cars.json is a folder, not a file"},
        {"a missing file", "themes.json", [](const std::filesystem::path& file) { std::filesystem::remove(file); },
         "overtake: themes.json: cannot open"},
        {"a link to nothing", "maps.json",
         [](const std::filesystem::path& file) {
             std::filesystem::remove(file);
             // The target, the same path with .gone added, is not there, so the name exists in the
             // folder but opening it fails.
             std::filesystem::create_symlink(file.string() + ".gone", file);
         },
         "maps.json (No such file or directory)"},
    };
    // A mix of commands that simulate, draw, read the save, write it and open a window. With 13
    // damages this makes 65 runs, so a slow command added here costs 13 times its length.
    const char* commands[] = {"sim --seconds 0.1", "shot out.png", "save show", "save set money=1", "play"};
    // This is the compile-time macro holding the path of the intact data. The quoted name passed
    // to setenv below is the environment variable of the same spelling, which points the command
    // at the damaged copy instead.
    const std::filesystem::path source = OVERTAKE_DATA_DIR;
    // The player's folder, given with --data-dir, is kept apart from the designer's data and
    // shared by the runs, so one look at the end shows whether any of them saved.
    testsupport::TempDataDir saves;
    EnvironmentUnset headless({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // A fresh folder for each damage, so that damages do not pile up and a message can only
        // come from the one just applied.
        testsupport::TempDataDir data;
        for (const auto& entry : std::filesystem::directory_iterator(source))
            std::filesystem::copy(entry.path(), data.path() / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
        // Comes after the copy, so the source folder itself is never touched.
        d.apply(data.path() / d.file);
        ::setenv("OVERTAKE_DATA_DIR", data.path().c_str(), 1);
        // play gets as far as the data with SDL's off-screen driver, where there is no display.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        for (const char* command : commands) {
            SCOPED_TRACE(command);
            const auto r = runOvertake(std::string(command) + " --data-dir " + saves.path().string());
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_NE(r.err.find(d.message), std::string::npos) << r.err;
        }
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("OVERTAKE_DATA_DIR");
    }
    // Of the commands, `save set money=1` is the one most likely to create this file, had it
    // written before checking the data.
    EXPECT_FALSE(std::filesystem::exists(saves.path() / "playerData.dat")) << "a refused command saves nothing";
}

// A data folder that is a file is a wrong argument like any other: one line, status 2, and the
// file is left as it was.
TEST(CommandLineTest, ADataFolderThatIsAFileIsAWrongArgument) {
    testsupport::TempDataDir data;
    const std::string file = data.file("not-a-folder");
    std::ofstream(file) << "keep me";
    // Covers writing a save, reading one and running the game, since each of them uses the folder.
    for (const char* command : {"save set money=1", "save show", "sim --seconds 0.1"}) {
        SCOPED_TRACE(command);
        const auto r = runOvertake(std::string(command) + " --data-dir " + file);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        std::string content;
        // The text was written without a newline, so getline reads to the end of the file; a file
        // truncated by the command would give an empty string.
        std::getline(std::ifstream(file), content);
        EXPECT_EQ(content, "keep me");
    }
}

// An output that a full disk cuts short fails the command (status 1, one line naming it) rather
// than ending as if it were written: the files are links to /dev/full, standard output is
// /dev/full itself.
TEST(CommandLineTest, AnOutputCutShortByAFullDiskFailsTheCommand) {
    // The device is a feature of Linux: opening it for writing succeeds and writing to it fails
    // with "No space left on device". That lets the command pass its check beforehand and fail
    // only at the real write.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // The args hold placeholders, FULL, SCRIPT and ok.png, that the loop replaces with paths in
    // the temporary folder, which are not known until the test runs.
    struct Case {
        const char* name;
        const char* args;  // FULL stands for a file on the full disk
        bool stdoutFull;
        const char* message;
    };
    const Case cases[] = {
        {"a picture", "shot FULL.png", false, "overtake: cannot write picture "},
        {"a script's picture", "shot ok.png --at 0.5 --script SCRIPT", false, "overtake: cannot write picture "},
        {"a report file", "sim --seconds 0.5 --report FULL.json", false, "overtake: cannot write the report "},
        {"a report on standard output", "sim --seconds 0.5 --report -", true,
         "overtake: cannot write the report to standard output: No space left on device"},
        {"the save data on standard output", "save show", true,
         "overtake: cannot write the save data to standard output: No space left on device"},
    };
    testsupport::TempDataDir dir;
    // A path without an extension: replacing FULL in "shot FULL.png" leaves the .png in place and
    // so names the first link, while FULL.json names the second.
    const std::string full = dir.file("full");
    std::filesystem::create_symlink("/dev/full", full + ".png");
    std::filesystem::create_symlink("/dev/full", full + ".json");
    // The script's picture at 0.1 s goes to the full disk while the command's own, ok.png at 0.5
    // s, could be written, so the failure must come from the script's picture.
    std::ofstream(dir.file("run.txt")) << "0.1 shot " << full << ".png\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string args = c.args;
        if (const auto at = args.find("FULL"); at != std::string::npos) args.replace(at, 4, full);
        if (const auto at = args.find("SCRIPT"); at != std::string::npos) args.replace(at, 6, dir.file("run.txt"));
        if (const auto at = args.find("ok.png"); at != std::string::npos) args.replace(at, 6, dir.file("ok.png"));
        args += " --data-dir " + dir.path().string();
        // Through a shell, for the redirection; no word here has a blank or a quote.
        const std::string line = std::string(OVERTAKE_EXE) + " " + args + (c.stdoutFull ? " > /dev/full" : "");
        // The shell exits with the status of the command it ran. Only standard output is
        // redirected, so the error line still arrives in r.err.
        const auto r = testsupport::runProcess({"/bin/sh", "-c", line});
        // Status 1 and not 2, because the arguments were right and the failure came while writing.
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// A script on a pipe (`--script <(...)`, or /dev/stdin) can be read only once: shot checks the
// script's pictures and plays the script from that one reading.
TEST(CommandLineTest, AScriptOnAPipeIsPlayedWhole) {
    testsupport::TempDataDir dir;
    const std::string early = dir.file("early.png");
    // The doubled backslash leaves \n for the shell's printf to turn into a newline. A pipeline's
    // exit status is that of its last command, so r.exitCode below is overtake's and not printf's.
    const std::string line = "printf '0.5 shot " + early + "\\n' | " + OVERTAKE_EXE + " shot " + dir.file("last.png") +
                             " --at 1 --script /dev/stdin --data-dir " + dir.path().string();
    const auto r = testsupport::runProcess({"/bin/sh", "-c", line});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A second reading of the pipe would find it already at its end, so the script would play as
    // empty and this picture would be missing.
    EXPECT_TRUE(std::filesystem::exists(early)) << "the script's own picture";
    EXPECT_TRUE(std::filesystem::exists(dir.file("last.png")));
}

// An output named by a link to a file not made yet goes where the link points, and the link
// stays: checking beforehand that the file can be written must not remove the link.
TEST(CommandLineTest, AnOutputThroughALinkToAFileNotYetMadeKeepsTheLink) {
    testsupport::TempDataDir dir;
    // The folder the link points into must exist, as only the file itself is meant to be missing.
    std::filesystem::create_directory(dir.path() / "out");
    const struct {
        const char* name;
        const char* args;  // LINK is the link's path
        const char* ending;
    } cases[] = {
        {"a report", "sim --seconds 0.5 --report LINK", ".json"},
        {"a picture", "shot LINK --at 0.1", ".png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = (dir.path() / "out" / (std::string("made") + c.ending)).string();
        const std::string link = dir.file(std::string("link") + c.ending);
        // The target comes first and the link second. The target does not exist yet, which
        // create_symlink allows.
        std::filesystem::create_symlink(target, link);
        std::string args = c.args;
        args.replace(args.find("LINK"), 4, link);
        const auto r = runOvertake(args + " --data-dir " + dir.path().string());
        EXPECT_EQ(r.status, 0) << r.err;
        // Looks at the link itself without following it, so a plain file put in its place would
        // fail here.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        // Asks for the target by its own path, so output written anywhere else is noticed;
        // file_size throws if the file is missing, which also fails the test.
        EXPECT_GT(std::filesystem::file_size(target), 0u);
    }
}

TEST(CommandLineTest, HelpListsTheCommands) {
    const auto r = runOvertake("--help");
    EXPECT_EQ(r.status, 0);
    // Help asked for is a result and not an error, so it is looked for on standard output.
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

// `save show` exits 0 only for a save it could read (or none yet); for one it could not, it still
// prints the defaults, says so in one line and exits 3, leaving the file as it was.
TEST(CommandLineTest, SaveShowSaysWhenItShowedTheDefaults) {
    struct Case {
        const char* name;
        // Puts the save folder in the state the row describes. It is given a path where nothing
        // exists yet, and may leave it so.
        std::function<void(const std::filesystem::path&)> prepare;  // on the save file's path
        int status;
        int money;
        const char* message;  // the one line on stderr, or "" for none
    };
    // The empty file is made with braces because `std::ofstream(file);` alone would declare a
    // variable called file instead of opening one. A good save holds 5 while the defaults hold 0,
    // so the money shows which of the two was printed.
    const Case cases[] = {
        {"no save yet", [](const std::filesystem::path&) {}, 0, 0, ""},
        {"a good save",
         [](const std::filesystem::path& file) {
             // ASSERT_EQ returns from this lambda only, not from the test, so after a failure here
             // the checks below still run and may fail as well.
             ASSERT_EQ(runOvertake("save set money=5 --data-dir " + file.parent_path().string()).status, 0);
         },
         0, 5, ""},
        {"a file of junk", [](const std::filesystem::path& file) { std::ofstream(file) << "junk"; }, 3, 0,
         "overtake: save show: The save file cannot be read (not an MS-NRBF stream"},
        {"an empty file", [](const std::filesystem::path& file) { std::ofstream{file}; }, 3, 0,
         "; shown are the defaults"},
        {"a folder in its place", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }, 3,
         0, "overtake: save show: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataDir data;
        const std::filesystem::path file = data.path() / "playerData.dat";
        c.prepare(file);
        // Taken after the preparation and before the command, so the last check notices a file
        // that was created, as well as one moved aside or deleted.
        const bool existed = std::filesystem::exists(file);
        const auto r = runOvertake("save show --data-dir " + data.path().string());
        EXPECT_EQ(r.status, c.status) << r.err;
        // Parsed for the failing rows too: with status 3 standard output must still be complete
        // JSON, and the complaint must stay on standard error.
        EXPECT_EQ(nlohmann::json::parse(r.out)["money"], c.money);
        if (*c.message) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
        EXPECT_EQ(std::filesystem::exists(file), existed) << "show moves nothing";
    }
}

// --car, --road, --daytime and --weather choose for one run: a save made during that run (an
// option switched, a run paid) keeps the player's own choices in the file, and a choice the player
// then makes in a menu is saved as made.
TEST(CommandLineTest, RunChoicesStayOutOfTheSaveFile) {
    struct Case {
        const char* name;
        const char* args;
        const char* script;
        int car, condition, dayTime, weather, bloom;  // the file's after the run
    };
    // The file starts with car 5 and condition 1. In the first row the run uses car 3 and a
    // one-way road, yet 5 and 1 stay while the clicked bloom becomes 1. In the second the showroom
    // click stores car 1, neither the run's 3 nor the saved 5, and rainy stays out. In the third,
    // moving on with NextButton confirms what the screens showed, so car 0 and condition 0 replace
    // 5 and 1.
    const Case cases[] = {
        {"an option switched in a run", "sim --car 3 --road one-way --daytime night --weather rainy --seconds 3",
         "1 key Escape\n1.5 click PauseMenu/OptionsButton\n2 click BloomButton\n", 5, 1, 0, 0, 1},
        {"a car picked in the showroom", "sim --scene MainMenuScene --car 3 --weather rainy --seconds 6",
         "1 click TitleButton\n2 click PlayButton\n4 click CarNextButton\n", 1, 1, 0, 0, 0},
        // The menus set what the run options set: what the player was shown is the choice.
        {"the showroom and map screen opening on the run's own car and road",
         "sim --scene MainMenuScene --car 0 --road one-way --seconds 6",
         "1 click TitleButton\n2 click PlayButton\n4 click NextButton\n", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataDir data;
        const std::string dir = " --data-dir " + data.path().string();
        // The eleven ones unlock cars 0 to 10. The values differ from what the runs choose, so an
        // overwritten choice can be told from a kept one.
        ASSERT_EQ(runOvertake("save set currentCarIndex=5 currentConditionIndex=1 carsUnlocked=1,1,1,1,1,1,1,1,1,1,1" + dir)
                      .status,
                  0);
        std::ofstream(data.file("run.txt")) << c.script;
        const auto run = runOvertake(std::string(c.args) + " --script " + data.file("run.txt") + dir);
        ASSERT_EQ(run.status, 0) << run.err;
        // A separate process reads the save, so this sees what reached the disk and not what the
        // run held in memory.
        const auto shown = runOvertake("save show" + dir);
        ASSERT_EQ(shown.status, 0) << shown.err;
        const auto j = nlohmann::json::parse(shown.out);
        EXPECT_EQ(j["currentCarIndex"], c.car);
        EXPECT_EQ(j["currentConditionIndex"], c.condition);
        EXPECT_EQ(j["currentDayTimeIndex"], c.dayTime);
        EXPECT_EQ(j["currentWeatherIndex"], c.weather);
        // Without this the first row would also pass if the run had never saved, since its other
        // expected values are those the file started with.
        EXPECT_EQ(j["bloom"], c.bloom) << "the run did save";
    }
}

// The log of a normal start (loading and saving the save file, the connectivity check) goes to
// stderr only with --verbose; a warning prints either way.
TEST(CommandLineTest, TheLogOfANormalRunShowsOnlyWithVerbose) {
    struct Case {
        const char* name;
        const char* command;
        bool damaged;          // a save file that cannot be read
        const char* present;   // a line stderr holds, or "" for an empty stderr
    };
    // A row with an empty text demands that standard error be completely empty. The verbose flag
    // is tried both before and after the command's name, as both places must work.
    const Case cases[] = {
        {"a quiet run", "sim --seconds 0.2", false, ""},
        {"a loud run", "sim --seconds 0.2 --verbose", false, "LoadingCompleted"},
        {"verbose before the command", "--verbose sim --seconds 0.2", false, "LoadingCompleted"},
        {"a quiet shot", "shot SHOT --at 0.05 --size 64x48", false, ""},
        {"a loud shot", "shot SHOT --at 0.05 --size 64x48 --verbose", false, "Loading"},
        {"a quiet save", "save set money=3", false, ""},
        {"a loud save", "save set money=3 --verbose", false, "SavingCompleted"},
        {"a quiet show", "save show", false, ""},
        {"a loud show", "save show --verbose", false, "LoadingCompleted"},
        {"a quiet run with a damaged save", "sim --seconds 0.2", true, "warning: The save file cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataDir data;
        // Gives the run a readable save to load, so the quiet rows also cover loading one.
        ASSERT_EQ(runOvertake("save set money=1 --data-dir " + data.path().string()).status, 0);
        // Replaces the good save with text that cannot be read. The run still ends with status 0,
        // unlike `save show`, which exits 3 for such a file.
        if (c.damaged) std::ofstream(data.file("playerData.dat"), std::ios::trunc) << "junk";
        std::string command = c.command;
        // Rows without SHOT pass through unchanged; the others get a picture path inside the
        // temporary folder, so nothing is left in the working directory.
        if (const auto at = command.find("SHOT"); at != std::string::npos) command.replace(at, 4, data.file("s.png"));
        const auto r = runOvertake(command + " --data-dir " + data.path().string());
        EXPECT_EQ(r.status, 0) << r.err;
        if (*c.present) EXPECT_NE(r.err.find(c.present), std::string::npos) << r.err;
        else EXPECT_EQ(r.err, "");
    }
}

}  // namespace scenarios_command_line_test
