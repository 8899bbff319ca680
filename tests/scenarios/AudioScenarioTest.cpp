// The sound of whole runs, rendered headless to WAV files and measured with SoX: the same run
// gives the same bytes, the engine note rises with the car, the cues come when their events do,
// and nothing is heard where nothing should be.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/scenes/Autopilot.h"
#include "content/scenes/FuelPickupCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/RunEventSounds.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/condition/PlayerCollision.h"
#include "support/DriveRig.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace scenarios_audio_scenario_test {

using testsupport::DriveRig;

// Drives scenes in-process or runs the simulator as a command, captures the sound to a WAV in the
// test's temporary folder, and has SoX reduce stretches of that file to numbers. In-process tests
// build the rig first, then a Recording, advance the rig, and finish the recording before
// measuring it. Event times come from the recording's own clock, so they serve directly as offsets
// into the file. The tests share one fixture, which skips them when SoX can't run.
bool haveSox() { return std::system("sox --version >/dev/null 2>&1") == 0; }

// SoX's `stat` of a stretch of a file, optionally through a band-pass first ("1250-1400").
struct Levels {
    // Amplitudes are linear with full scale at 1; the frequency is SoX's rough estimate in Hz.
    double rms = 0.0, peak = 0.0, frequency = 0.0;
};
// Start and length are in seconds. The report is read line by line through a pipe, and the fields
// stay zero if the pipe can't be opened.
Levels levels(const std::string& file, double start, double length, const std::string& band = "") {
    std::string cmd = "sox '" + file + "' -n trim " + std::to_string(start) + " " + std::to_string(length);
    if (!band.empty()) cmd += " sinc " + band;
    // SoX prints the `stat` report on stderr while popen hands over stdout, so without the
    // redirect the loop below would read nothing.
    cmd += " stat 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return {};
    std::map<std::string, double> v;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        std::string l(line);
        const auto colon = l.find(':');
        if (colon == std::string::npos) continue;
        // The text before the colon is the key, and atof skips the padding after it: "RMS
        // amplitude:     0.061" stores 0.061.
        v[l.substr(0, colon)] = std::atof(l.c_str() + colon + 1);
    }
    ::pclose(p);
    // The keys must match SoX's column padding space for space, because looking up an unknown key
    // yields 0. The peak is the larger swing to either side: a maximum of 0.4 with a minimum of
    // -0.6 gives 0.6.
    return {v["RMS     amplitude"], v["Maximum amplitude"] > -v["Minimum amplitude"] ? v["Maximum amplitude"] : -v["Minimum amplitude"],
            v["Rough   frequency"]};
}

// Binary mode keeps the bytes as written; a file that can't be opened gives an empty vector.
std::vector<char> bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A driving scene heard from the moment `record` starts until `finish`.
class Recording {
public:
    // Needs a running engine, so the rig has to exist before this is built.
    explicit Recording(const std::string& file) : file_(file) {
        start_ = engine::Engine::current().unscaledTime();
        EXPECT_TRUE(engine::AudioSystem::current().startCapture(file));
    }
    // Seconds into the file. It uses unscaled time, so a paused game still moves it along with the
    // recording.
    double now() const { return engine::Engine::current().unscaledTime() - start_; }
    // Must be called before the file is measured; there is no destructor that would do it.
    void finish() { EXPECT_TRUE(engine::AudioSystem::current().finishCapture()); }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    double start_ = 0.0;
};

class AudioScenario : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, and the parameterized fixtures below
    // inherit it.
    void SetUp() override {
        if (!haveSox()) GTEST_SKIP() << "sox is not installed (scripts/deps.sh lists it)";
    }
    std::string wav(const char* name) const { return dir.file(name); }
    testsupport::TempDataDir dir;
};

TEST_F(AudioScenario, TheSameRunWritesTheSameBytes) {
    const std::string a = wav("a.wav"), b = wav("b.wav");
    for (const std::string& f : {a, b}) {
        // The last five characters of the path are "a.wav" or "b.wav", so the runs get separate
        // data folders and nothing saved by the first can change the second.
        const auto r = testsupport::runOvertake("sim --autopilot --seconds 8 --seed 3 --data-dir " + dir.file("data-" + f.substr(f.size() - 5)) +
                                                " --audio-out " + f);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::vector<char> first = bytes(a);
    // A 44-byte WAV header plus 8 s × 48000 frames × 4 bytes (two channels of two bytes) makes
    // 1,536,044 bytes.
    EXPECT_EQ(first.size(), 44u + 8u * 48000u * 4u) << "8 s of 48 kHz 16-bit stereo";
    EXPECT_TRUE(first == bytes(b));
    EXPECT_GT(levels(a, 0.0, 8.0).rms, 0.05) << "and it is not the sameness of silence";
}

TEST_F(AudioScenario, TheEngineNoteGetsLouderAndHigherWithSpeed) {
    DriveRig rig(DriveRig::emptyRoad());
    Recording rec(wav("engine.wav"));
    rig.gas(1.0f);
    rig.seconds(0.6);
    const float slow = rig.speed();
    rig.seconds(3.0);
    const float fast = rig.speed();
    rig.seconds(0.6);
    rec.finish();
    ASSERT_GT(fast, 2.0f * slow) << "the car must have picked up speed for this to mean anything";
    // Both stretches with the gas held a while, so only the speed differs.
    const Levels early = levels(rec.file(), 0.3, 0.3), late = levels(rec.file(), 3.6, 0.3);
    EXPECT_GT(late.rms, 1.15 * early.rms);
    EXPECT_GT(late.frequency, 1.3 * early.frequency);
}

// Gas held into the traffic until the first hit that costs health, and half a second more; the
// time of the hit into the recording, or -1. Without the run's cues the same drive is heard with
// only the engine, the tyres and the passing cars.
double driveIntoTraffic(const std::string& file, bool cues) {
    // Both variants start from the same default options, which is what makes the two drives
    // comparable sample by sample.
    DriveRig rig;
    if (!cues) engine::destroy(*engine::GameObject::find("RunSounds")->getComponent<game::RunEventSounds>());
    rig.frames(1);
    Recording rec(file);
    double hitAt = -1.0;
    // Keeps the time of the first collision; later ones in the closing half second leave it alone.
    // The callback holds references to locals, so it must not be raised after this function
    // returns.
    game::PlayerCollision::Instance->OnCollision.subscribe(nullptr, [&] {
        if (hitAt < 0.0) hitAt = rec.now();
    });
    rig.gas(1.0f);
    while (hitAt < 0.0 && rec.now() < 40.0) rig.frames(1);
    // Leaves enough sound after the hit for the 0.25 s windows measured there.
    rig.seconds(0.5);
    rec.finish();
    return hitAt;
}

TEST_F(AudioScenario, AHitIsLoudRightAfterIt) {
    const double hitAt = driveIntoTraffic(wav("hit.wav"), true);
    // Rejects the -1 of a drive without a hit, and also makes sure that the window starting 0.3 s
    // before the hit lies inside the file.
    ASSERT_GE(hitAt, 0.5) << "no hit to hear";
    // Exact equality is intended: the mix below adds the second file inverted, so shared sound
    // cancels only if both drives match in time. The explicit volumes there take the place of
    // SoX's own scaling of mixed inputs.
    ASSERT_EQ(driveIntoTraffic(wav("quiet.wav"), false), hitAt) << "the two drives must be the same drive";
    // The difference of the two is the cues alone.
    ASSERT_EQ(std::system(("sox -m -v 1 " + wav("hit.wav") + " -v -1 " + wav("quiet.wav") + " " + wav("cues.wav")).c_str()), 0);
    const double frame = DriveRig::kFrame;
    // The crash window opens a frame before the noted time so that its onset is not cut off. The
    // window before it runs from 0.3 s to 0.05 s ahead of the hit; for a hit at 10 s that is 9.70
    // to 9.95.
    const Levels crash = levels(wav("cues.wav"), hitAt - frame, 0.25), before = levels(wav("cues.wav"), hitAt - 0.3, 0.25);
    EXPECT_GT(crash.peak, 0.5);
    EXPECT_GT(crash.rms, 0.1);
    EXPECT_LT(before.rms, crash.rms / 3.0);
    // And over everything else that sounds then.
    EXPECT_GT(levels(wav("hit.wav"), hitAt - frame, 0.25).rms, 1.3 * levels(wav("quiet.wav"), hitAt - frame, 0.25).rms);
}

TEST_F(AudioScenario, TheCountdownBeepsThreeTimesThenSaysGo) {
    DriveRig::Options fromCountdown;
    // Starts the rig at the countdown instead of in the running drive, so the first beep falls at
    // the start of the recording.
    fromCountdown.live = false;
    DriveRig rig(fromCountdown);
    Recording rec(wav("countdown.wav"));
    rig.seconds(4.0);
    rec.finish();
    // The beep is an A5 (880 Hz), "GO!" an A6 (1760 Hz); the idling engine stays far below both.
    const std::string beep = "860-900", go = "1730-1790";
    const double frame = DriveRig::kFrame;
    // Each beep is sought just after its second and must be gone in the stretch from 0.4 s to 0.8
    // s after it.
    for (double at : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(at);
        EXPECT_GT(levels(rec.file(), at + 2 * frame, 0.1, beep).rms, 0.02);
        EXPECT_LT(levels(rec.file(), at + 0.4, 0.4, beep).rms, 0.005) << "and between the beeps, none";
    }
    EXPECT_LT(levels(rec.file(), 3.0 + 2 * frame, 0.3, beep).rms, 0.005) << "no fourth beep";
    EXPECT_GT(levels(rec.file(), 3.0 + 2 * frame, 0.3, go).rms, 0.02);
    // The window stops at 2.9 s, short of the cue at 3 s. As 1760 Hz is twice 880 Hz, a beep with
    // a strong second harmonic would fail here too.
    EXPECT_LT(levels(rec.file(), 0.0, 2.9, go).rms, 0.005) << "no GO before its time";
}

struct ChimeCase {
    const char* name;
    const char* mode;
    // Polled after every frame, so it should be a cheap read of a counter with no side effects.
    std::function<bool()> happened;  // the pickup or pass has come
    const char* band;  // a note of the chime that the engine and the tyres leave alone
};
// GoogleTest finds this by argument type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const ChimeCase& c, std::ostream* os) { *os << c.name; }

class AudioChime : public AudioScenario, public ::testing::WithParamInterface<ChimeCase> {};

TEST_P(AudioChime, SoundsTheMomentItsEventComes) {
    const ChimeCase& c = GetParam();
    DriveRig::Options o;
    o.run.mode = c.mode;
    DriveRig rig(o);
    // The autopilot joins the active scene, so the rig must have loaded it by now.
    content::Autopilot::addTo(engine::SceneManager::activeScene());
    Recording rec(wav("chime.wav"));
    double at = -1.0;
    // Sixty seconds bounds the wait; if the event never comes, `at` stays at -1 and the assertion
    // below stops the test.
    while (at < 0.0 && rec.now() < 60.0) {
        rig.frames(1);
        if (c.happened()) at = rec.now();
    }
    ASSERT_GE(at, 0.5) << "the autopilot never got there";
    rig.seconds(0.6);
    rec.finish();
    // For an event at 20 s the first window covers 19.6 to 19.9, ending before the chime can
    // start. Comparing within one narrow band keeps the engine's changing loudness out of the
    // result.
    const Levels before = levels(rec.file(), at - 0.4, 0.3, c.band), after = levels(rec.file(), at - DriveRig::kFrame, 0.3, c.band);
    EXPECT_GT(after.rms, 3.0 * before.rms);
}

// E6 is about 1318.5 Hz and G6 about 1568 Hz, each inside its band. The case name becomes part of
// the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioChime,
    ::testing::Values(ChimeCase{"FuelCan", "endless", [] { return content::FuelPickupCounter::total() > 0; }, "1290-1350"},  // E6
                      ChimeCase{"CheckpointGate", "time-attack",
                                [] { return game::RoadBonusScoreCalc::Instance->checkPointAmount() > 0; }, "1550-1590"}),  // G6
    [](const auto& info) { return std::string(info.param.name); });

// The pause click falls at 1 s and the resume click at 2 s; the windows below are placed around
// those two times.
TEST_F(AudioScenario, APauseSilencesTheCarButTheButtonsClick) {
    DriveRig rig;
    Recording rec(wav("pause.wav"));
    rig.gas(1.0f);
    rig.seconds(1.0);
    ASSERT_TRUE(engine::EventSystem::current().click("PauseButton"));
    rig.seconds(1.0);
    ASSERT_TRUE(engine::EventSystem::current().click("PauseMenu/ResumeButton"));
    rig.seconds(1.0);
    rec.finish();
    EXPECT_GT(levels(rec.file(), 0.5, 0.4).rms, 0.05) << "driving";
    EXPECT_GT(levels(rec.file(), 1.0, 0.05).peak, 0.1) << "the pause button's click";
    // The window runs from 1.2 s to 1.9 s: the first click has 0.2 s to die away and the second
    // has not come. The silence must be exact, not merely quiet.
    EXPECT_EQ(levels(rec.file(), 1.2, 0.7).peak, 0.0) << "paused";
    EXPECT_GT(levels(rec.file(), 2.0, 0.05).peak, 0.1) << "the resume button's click";
    EXPECT_GT(levels(rec.file(), 2.4, 0.4).rms, 0.05) << "driving on";
}

TEST_F(AudioScenario, ARestartedRunLeavesNoLoopBehind) {
    DriveRig rig;
    Recording rec(wav("restart.wav"));
    rig.gas(1.0f);
    rig.seconds(1.0);
    // Counted while driving, as the reference for the count after the reloads. A loop that
    // outlived its scene would raise it with each load.
    const int loops = engine::AudioSystem::current().mixer().loopVoices();
    EXPECT_EQ(loops, 3) << "the engine note's two and the tyres";
    for (int i = 0; i < 3; ++i) {
        engine::SceneManager::loadScene("ForestScene");
        rig.seconds(1.0);
    }
    EXPECT_EQ(engine::AudioSystem::current().mixer().loopVoices(), loops);
    rec.finish();
}

struct RunSilenceCase {
    const char* name;
    // Applied once the scene is loaded and before the recording starts, so the first sample is
    // already covered.
    std::function<void(engine::AudioSystem&)> turnDown;
    bool silent;
};
void PrintTo(const RunSilenceCase& c, std::ostream* os) { *os << c.name; }

class AudioSilence : public AudioScenario, public ::testing::WithParamInterface<RunSilenceCase> {};

// Six seconds take in the countdown, its GO cue and about three seconds of driving, so cues and
// loops are both put to the test.
TEST_P(AudioSilence, ARunTurnedDownIsSilent) {
    const RunSilenceCase& c = GetParam();
    DriveRig::Options fromCountdown;  // from the countdown's first beep
    fromCountdown.live = false;
    DriveRig rig(fromCountdown);
    c.turnDown(engine::AudioSystem::current());
    Recording rec(wav("run.wav"));
    rig.gas(1.0f);
    rig.seconds(6.0);
    rec.finish();
    const Levels l = levels(rec.file(), 0.0, 6.0);
    if (c.silent) EXPECT_EQ(l.peak, 0.0);
    else EXPECT_GT(l.rms, 0.05);
}

// The first case is the control: it shows that the same run is audible when nothing is turned
// down.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSilence,
    ::testing::Values(RunSilenceCase{"NothingTurnedDown", [](engine::AudioSystem&) {}, false},
                      RunSilenceCase{"Muted", [](engine::AudioSystem& a) { a.setMuted(true); }, true},
                      RunSilenceCase{"MasterAtZero", [](engine::AudioSystem& a) { a.setMasterVolume(0.0f); }, true},
                      RunSilenceCase{"BothBusesAtZero",
                                  [](engine::AudioSystem& a) {
                                      // The master stays up here, so a sound that went through
                                      // neither bus would still be heard and fail the case.
                                      a.setBusVolume(engine::AudioBus::Effects, 0.0f);
                                      a.setBusVolume(engine::AudioBus::Engine, 0.0f);
                                  },
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioScenario, TheTitleLeftAloneIsSilent) {
    // Before any run: the title and its passing traffic, nobody at the controls.
    const auto r = testsupport::runOvertake("sim --scene MainMenuScene --seconds 5 --data-dir " + dir.file("data") +
                                            " --audio-out " + wav("title.wav"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(levels(wav("title.wav"), 0.0, 5.0).peak, 0.0);
}

TEST_F(AudioScenario, AMenuButtonClicks) {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the simulator reads it.
    std::ofstream(dir.file("click.txt")) << "1 click TitleButton\n";
    const auto r = testsupport::runOvertake("sim --scene MainMenuScene --seconds 2 --data-dir " + dir.file("data") +
                                            " --script " + dir.file("click.txt") + " --audio-out " + wav("click.wav"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The click is due at 1 s. Silence is required up to 0.95 s, and the next window, 0.95 to 1.15
    // s, must hold the click.
    EXPECT_EQ(levels(wav("click.wav"), 0.0, 0.95).peak, 0.0);
    EXPECT_GT(levels(wav("click.wav"), 0.95, 0.2).peak, 0.2);
}

}  // namespace scenarios_audio_scenario_test
