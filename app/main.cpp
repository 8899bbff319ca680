#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Arguments.h"
#include "app/Options.h"
#include "app/UsageError.h"
#include "content/scenes/SceneRegistry.h"
#include "game/persistence/SaveManager.h"

namespace {

void addCommon(CLI::App& cmd, app::CommonOptions& o) {
    cmd.add_option("--data-dir", o.dataDir, "Folder of the save file (default: $XDG_DATA_HOME/overtake)");
    cmd.add_option("--network", o.network, "Pretend the device is on this network")
        ->check(CLI::IsMember({"wifi", "carrier", "none"}));
}

std::string sceneList() {
    std::string list;
    for (const std::string& name : content::SceneRegistry::sceneNames()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

void addRun(CLI::App& cmd, app::RunOptions& o, const char* defaultScene) {
    cmd.add_option("--scene", o.scene, std::string("Scene to load by name (default ") + defaultScene + "): " + sceneList());
    cmd.add_option("--mode", o.mode, "Game mode")->check(CLI::IsMember({"endless", "time-attack"}));
    cmd.add_option("--road", o.road, "Road condition")->check(CLI::IsMember({"one-way", "two-way"}));
    cmd.add_option("--daytime", o.daytime, "Time of day")->check(CLI::IsMember({"day", "night"}));
    cmd.add_option("--car", o.car, "Car index in the showroom's order")
        ->check(app::arguments::wholeNumber(0, game::SaveManager::kCarCount - 1));
    cmd.add_flag("--autopilot", o.autopilot, "Drive by itself: gas held, steering around traffic");
    cmd.add_option("--script", o.script, "Timeline of input events, one '<seconds> <action> [args]' a line")
        ->check(CLI::ExistingFile);
    cmd.add_option("--seed", o.seed, "Random seed")->check(app::arguments::wholeNumber(0, 4294967295LL));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Overtake: an arcade driving game on an endless road"};
    cli.require_subcommand(0, 1);
    cli.set_version_flag("--version", "overtake " OVERTAKE_VERSION, "Print the version and exit");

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
    std::string size = "1280x720";
    auto* shotCmd = cli.add_subcommand("shot", "Render a moment of a scene to a PNG, with no display");
    shotCmd->add_option("out", shot.out, "PNG file to write")->required();
    addCommon(*shotCmd, shot.common);
    addRun(*shotCmd, shot.run, content::SceneRegistry::defaultDrivingScene());
    shotCmd->add_option("--at", shot.at, "Simulated seconds before the picture")->check(app::arguments::seconds(3600.0));
    shotCmd->add_option("--size", size, "Picture size, WIDTHxHEIGHT");

    app::SaveOptions save;
    auto* saveCmd = cli.add_subcommand("save", "Show or change the save data");
    saveCmd->require_subcommand(1);
    auto* showCmd = saveCmd->add_subcommand("show", "Print the save data as JSON, as the game reads it");
    addCommon(*showCmd, save.common);
    auto* setCmd = saveCmd->add_subcommand("set", "Change fields of the save data: field=value ...");
    addCommon(*setCmd, save.common);
    setCmd->add_option("assignments", save.assignments, "field=value")->required();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);  // --help and --version
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "overtake: %s\n", e.what());
        return 2;
    }

    try {
        if (*simCmd) return app::runSim(sim);
        if (*shotCmd) {
            app::arguments::parseSize(size, shot.width, shot.height);
            app::arguments::checkPictureFile(shot.out);
            return app::runShot(shot);
        }
        if (*saveCmd) {
            save.action = *showCmd ? "show" : "set";
            return app::runSave(save);
        }
        return app::runPlay(play);
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "overtake: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "overtake: %s\n", e.what());
        return 1;
    }
}
