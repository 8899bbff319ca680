#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// Options every subcommand takes.
struct CommonOptions {
    std::string dataDir;   // empty: the default data folder
    std::string network;   // "", "wifi", "carrier" or "none"
    bool verbose = false;  // the log of a normal run on stderr too
};

// What a run of a scene is made of (sim, shot and play share it).
struct RunOptions {
    std::string scene;     // empty: the default scene of the command
    std::string mode;      // "", "endless", "time-attack"
    std::string road;      // "", "one-way", "two-way"
    std::string daytime;   // "", "day", "night"
    std::string weather;   // "", "sunny", "rainy"
    std::optional<int> car;
    bool autopilot = false;
    std::string script;
    unsigned seed = 1;
};

struct SimOptions {
    CommonOptions common;
    RunOptions run;
    double seconds = 10.0;
    std::string report;  // empty: no report; "-": stdout
    std::string audioOut;  // empty: no sound; else the run's sound as a WAV file
};

struct ShotOptions {
    CommonOptions common;
    RunOptions run;
    std::string out;
    double at = 1.0;
    int width = 1280;
    int height = 720;
};

struct PlayOptions {
    CommonOptions common;
    RunOptions run;
    bool fullscreen = false;
    bool debugOverlay = false;  // the services' diagnostic labels in the driving scenes
    bool mute = false;          // starts with the sound off
};

struct SaveOptions {
    CommonOptions common;
    std::string action;                // "show" or "set"
    std::vector<std::string> assignments;  // field=value
};

int runSim(const SimOptions& options);
int runShot(const ShotOptions& options);
int runPlay(const PlayOptions& options);
int runSave(const SaveOptions& options);

}  // namespace app
