/*
 * Turns the command line into one option struct per command, then runs the chosen command and
 * returns its exit status. The arguments are first adjusted so that bare options mean play, then
 * parsed into structs that live in main, and the log level is set before any command starts. Parse
 * errors, usage errors and data errors end with status 2, other exceptions with 1, each as a
 * message on stderr.
 */
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/Arguments.h"
#include "app/Options.h"
#include "app/UsageError.h"
#include "content/data/DataError.h"
#include "content/scenes/SceneRegistry.h"
#include "engine/core/Debug.h"
#include "game/persistence/SaveManager.h"

namespace {

// The parser keeps references to the fields of o and fills them during parse(), so o must stay
// alive and in place until then. The same holds for addRun().
void addCommon(CLI::App& cmd, app::CommonOptions& o) {
    cmd.add_option("--data-dir", o.dataDir, "Folder of the save file (default: $XDG_DATA_HOME/overtake)");
    cmd.add_option("--network", o.network, "Pretend the device is on this network")
        ->check(app::arguments::choice({"wifi", "carrier", "none"}));
    cmd.add_flag("--verbose", o.verbose, "Also print the log of a normal run (loading, saving, ...)");
}

// Joins the names for the help text: A and B give "A, B", with no separator before the first.
std::string sceneList() {
    std::string list;
    for (const std::string& name : content::SceneRegistry::sceneNames()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// defaultScene is only printed in the help; it is not stored in o.scene. The command picks its own
// default when it runs, so the two have to be kept in agreement.
void addRun(CLI::App& cmd, app::RunOptions& o, const char* defaultScene) {
    cmd.add_option("--scene", o.scene, std::string("Scene to load by name (default ") + defaultScene + "): " + sceneList())
        ->check(app::arguments::choice(content::SceneRegistry::sceneNames()));
    cmd.add_option("--mode", o.mode, "Game mode")->check(app::arguments::choice({"endless", "time-attack"}));
    cmd.add_option("--road", o.road, "Road condition")->check(app::arguments::choice({"one-way", "two-way"}));
    cmd.add_option("--daytime", o.daytime, "Time of day")->check(app::arguments::choice({"day", "night"}));
    cmd.add_option("--weather", o.weather, "Weather")->check(app::arguments::choice({"sunny", "rainy"}));
    // Indices start at 0, so the last car is kCarCount - 1.
    cmd.add_option("--car", o.car, "Car index in the showroom's order")
        ->check(app::arguments::wholeNumber(0, game::SaveManager::kCarCount - 1));
    cmd.add_flag("--autopilot", o.autopilot, "Drive by itself: gas held, steering around traffic");
    cmd.add_option("--script", o.script, "Timeline of input events, one '<seconds> <action> [args]' a line")
        ->check(app::arguments::existingFile());
    // The upper bound is the largest 32-bit unsigned value, written as a long long because it does
    // not fit a 32-bit int.
    cmd.add_option("--seed", o.seed, "Random seed")->check(app::arguments::wholeNumber(0, 4294967295LL));
}

}  // namespace

int main(int argc, char** argv) {
    // `overtake --fullscreen` means `overtake play --fullscreen`: options with no command play.
    std::vector<char*> args(argv, argv + argc);
    // These names must match the subcommands added below. A new command missing here would get
    // "play" put in front of it whenever an option comes first.
    const auto isCommand = [](std::string_view a) { return a == "play" || a == "sim" || a == "shot" || a == "save"; };
    const auto asksOnly = [](std::string_view a) { return a == "--help" || a == "-h" || a == "--version"; };
    // All arguments are searched, not just the first: "--verbose sim" keeps its command, while
    // "--fullscreen --mute" becomes "play --fullscreen --mute". Help and version requests are left
    // alone so that they reach the top level instead of play.
    if (argc > 1 && argv[1][0] == '-' && std::none_of(argv + 1, argv + argc, isCommand) &&
        std::none_of(argv + 1, argv + argc, asksOnly))
        args.insert(args.begin() + 1, const_cast<char*>("play"));
    // argv now points into args, so args must not grow or shrink after this.
    argc = static_cast<int>(args.size());
    argv = args.data();

    CLI::App cli{"Overtake: an arcade driving game on an endless road"};
    // No command at all is allowed too: a bare "overtake" gets no inserted "play" and ends at
    // runPlay() through the last return.
    cli.require_subcommand(0, 1);
    cli.set_version_flag("--version", "overtake " OVERTAKE_VERSION, "Print the version and exit");
    bool verboseFirst = false;  // `overtake --verbose [command]`
    cli.add_flag("--verbose", verboseFirst, "Also print the log of a normal run (loading, saving, ...)");

    app::PlayOptions play;
    auto* playCmd = cli.add_subcommand("play", "Play in a window, from the title (the default)");
    addCommon(*playCmd, play.common);
    addRun(*playCmd, play.run, content::SceneRegistry::mainMenuScene());
    playCmd->add_flag("--fullscreen", play.fullscreen, "Start in desktop fullscreen (F11 toggles)");
    playCmd->add_flag("--debug-overlay", play.debugOverlay, "Show the connectivity and ads status in the driving scenes");
    playCmd->add_flag("--mute", play.mute, "Start with the sound off");

    app::SimOptions sim;
    auto* simCmd = cli.add_subcommand("sim", "Run a scene headless, with no window or GPU");
    addCommon(*simCmd, sim.common);
    addRun(*simCmd, sim.run, content::SceneRegistry::defaultDrivingScene());
    simCmd->add_option("--seconds", sim.seconds, "Simulated seconds")->check(app::arguments::seconds(86400.0));
    simCmd->add_option("--report", sim.report, "Write the run report JSON to FILE, or - for stdout");
    simCmd->add_option("--audio-out", sim.audioOut, "Write the run's sound to FILE, a 48 kHz 16-bit stereo WAV");

    app::ShotOptions shot;
    // Kept as text during parsing and split into width and height only when shot is the command
    // being run.
    std::string size = "1280x720";
    auto* shotCmd = cli.add_subcommand("shot", "Render a moment of a scene to a PNG, with no display");
    shotCmd->add_option("out", shot.out, "PNG file to write")->required();
    addCommon(*shotCmd, shot.common);
    addRun(*shotCmd, shot.run, content::SceneRegistry::defaultDrivingScene());
    shotCmd->add_option("--at", shot.at, "Simulated seconds before the picture")->check(app::arguments::seconds(3600.0));
    shotCmd->add_option("--size", size, "Picture size, WIDTHxHEIGHT");

    app::SaveOptions save;
    auto* saveCmd = cli.add_subcommand("save", "Show or change the save data");
    // Exactly one of show and set has to follow. They can therefore share save.common, as only one
    // of them is parsed in a run.
    saveCmd->require_subcommand(1);
    auto* showCmd = saveCmd->add_subcommand("show", "Print the save data as JSON, as the game reads it");
    addCommon(*showCmd, save.common);
    auto* setCmd = saveCmd->add_subcommand("set", "Change fields of the save data: field=value ...");
    addCommon(*setCmd, save.common);
    setCmd->add_option("assignments", save.assignments, "field=value")->required();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // CLI::Success derives from CLI::ParseError, so it has to be caught first; otherwise
        // asking for help would be reported as an error with status 2.
        return cli.exit(e);  // --help and --version
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "overtake: %s\n", app::arguments::plainMessage(e).c_str());
        return 2;
    }
    // A normal run's log (loading, saving, connectivity) only on request; warnings and errors always.
    const bool verbose =
        verboseFirst || play.common.verbose || sim.common.verbose || shot.common.verbose || save.common.verbose;
    // The flag may have been given before the command or after it. Copying it into every struct
    // lets the command that runs see it either way.
    if (verbose) play.common.verbose = sim.common.verbose = shot.common.verbose = save.common.verbose = true;
    engine::Debug::setStderrLevel(verbose ? engine::Debug::Level::Info : engine::Debug::Level::Warning);

    try {
        if (*simCmd) return app::runSim(sim);
        if (*shotCmd) {
            app::arguments::parseSize(size, shot.width, shot.height);
            app::arguments::checkPictureFile(shot.out);
            return app::runShot(shot);
        }
        if (*saveCmd) {
            // The parser has already made sure that one of the two was given, so anything but show
            // means set.
            save.action = *showCmd ? "show" : "set";
            return app::runSave(save);
        }
        // Reached with "play", typed or inserted, and also when no command was given.
        return app::runPlay(play);
    } catch (const app::UsageError& e) {
        // UsageError is a std::exception as well, so this handler must come before the general
        // one, which would return 1 instead of 2.
        std::fprintf(stderr, "overtake: %s\n", e.what());
        return 2;
    } catch (const content::DataError& e) {
        std::fprintf(stderr, "overtake: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "overtake: %s\n", e.what());
        return 1;
    }
}
