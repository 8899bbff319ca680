/*
 * Covers timed input scripts at three levels: parsing text into events sorted by time, playing
 * those events against a running UI, and running the built executable. The parser tests look at
 * the events, or at the line and message of the fault. The player tests create a player, step
 * frames, and compare a log in which handlers and scripts note what happened and in which frame,
 * so an expectation checks timing as well as effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptError.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "support/RunCommand.h"
#include "support/UiFixture.h"

namespace engine_input_script_test {

using engine::InputScript;
using engine::InputScriptError;

using Action = InputScript::Action;

TEST(InputScriptParse, ReadsEventsInTimeOrder) {
    const auto s = InputScript::parse(
        "# warm-up\r\n"
        "\n"
        "2 click Buttons/Play Again\r\n"
        "0.5 axis Vertical 1\n"
        "   0.5 pointer-enter Gas\n"
        "1 axis Horizontal off\n"
        "3 key left shift\n"
        "3 pointer-down 0 640 360.5\n"
        "4 shot pictures/end.png\n"
        "5 quit\n",
        "run.txt");
    const auto& e = s.events();
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].action, Action::Axis);
    EXPECT_EQ(e[0].name, "Vertical");
    EXPECT_EQ(e[0].value, 1.0f);
    EXPECT_EQ(e[0].line, 4);
    EXPECT_EQ(e[1].action, Action::PointerEnter);  // same time: file order
    EXPECT_EQ(e[1].name, "Gas");
    // The word off is not read as a value: it gives an action of its own, which keeps letting go
    // of an axis apart from setting it to 0.
    EXPECT_EQ(e[2].action, Action::AxisOff);
    EXPECT_EQ(e[3].action, Action::Click);
    // The name runs to the end of the line, so its space and slash are kept while the carriage
    // return is cut off.
    EXPECT_EQ(e[3].name, "Buttons/Play Again");
    EXPECT_EQ(e[3].seconds, 2.0);
    EXPECT_EQ(e[4].name, "left shift");
    EXPECT_EQ(e[5].pointer, 0);
    EXPECT_EQ(e[5].position, glm::vec2(640, 360.5f));
    EXPECT_EQ(e[6].name, "pictures/end.png");
    EXPECT_EQ(e[7].action, Action::Quit);
    EXPECT_EQ(e[7].line, 10);
}

// Editors on other systems may start a file with a UTF-8 byte-order mark; it is not part of the
// first line (the fault otherwise quoted an invisible mark: "'\xef\xbb\xbf0.5' is not a time").
TEST(InputScriptParse, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    struct Case {
        const char* name;
        const char* text;
        size_t events;
        int firstLine;
    };
    // The mark is a separate literal where a digit follows, because a hex escape takes in every
    // hex digit after it and "\xBF0" would be one value too large for a char. '#' is not a hex
    // digit, so the second row needs no split.
    const Case cases[] = {
        {"an event first", "\xEF\xBB\xBF" "0.5 axis Vertical 1\n1 quit\n", 2, 1},
        {"a comment first", "\xEF\xBB\xBF# warm-up\r\n0.5 axis Vertical 1\r\n", 1, 2},
        {"nothing else", "\xEF\xBB\xBF", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputScript s;
        ASSERT_NO_THROW(s = InputScript::parse(c.text, "run.txt"));
        ASSERT_EQ(s.events().size(), c.events);
        if (c.events == 0) continue;
        EXPECT_EQ(s.events()[0].action, Action::Axis);
        EXPECT_EQ(s.events()[0].seconds, 0.5);
        EXPECT_EQ(s.events()[0].line, c.firstLine);
    }
    // Only before the first line: anywhere else it is still a fault.
    EXPECT_THROW(InputScript::parse("0 quit\n\xEF\xBB\xBF" "1 quit\n", "run.txt"), InputScriptError);
}

TEST(InputScriptParse, FaultsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // Messages are matched as substrings, so some rows give only a part. 1e999 is beyond the range
    // of a double and must be refused rather than taken as infinity. 'Flux' has to be quoted with
    // its capital, although key names are accepted in either case, as "key Escape" is further
    // down.
    const Case cases[] = {
        {"0 jump", 1, "run.txt:1: unknown action 'jump'"},
        {"0 quit\n\n# fine\n2 nonsense here", 4, "run.txt:4: unknown action 'nonsense'"},
        {"soon click Play", 1, "run.txt:1: 'soon' is not a time in seconds"},
        {"-1 quit", 1, "run.txt:1: '-1' is not a time in seconds"},
        {"1e999 quit", 1, "is not a time in seconds"},
        {"1", 1, "run.txt:1: no action after the time"},
        {"1 axis Vertical", 1, "run.txt:1: axis needs an axis name and a value"},
        {"1 axis Vertical 1 2", 1, "axis needs an axis name and a value"},
        {"1 axis Throttle 1", 1, "run.txt:1: unknown axis 'Throttle'"},
        {"1 axis Vertical 2", 1, "run.txt:1: axis value '2' is not a number from -1 to 1"},
        {"1 axis Vertical full", 1, "axis value 'full' is not a number"},
        {"1 click", 1, "run.txt:1: click needs a widget name"},
        {"1 pointer-enter   ", 1, "run.txt:1: pointer-enter needs a widget name"},
        {"1 key", 1, "run.txt:1: key needs a key name"},
        {"1 key flux", 1, "run.txt:1: unknown key 'flux'"},
        {"1 pointer-down 0 10", 1, "run.txt:1: pointer-down needs a pointer id"},
        {"1 pointer-up 0.5 10 10", 1, "pointer-up needs a pointer id"},
        {"1 shot", 1, "run.txt:1: shot needs a file name"},
        {"1 quit now", 1, "run.txt:1: quit takes no arguments"},
        {"1 focus-lost again", 1, "run.txt:1: focus-lost takes no arguments"},
        {"1 key Flux", 1, "run.txt:1: unknown key 'Flux'"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::parse(c.text, "run.txt");
            // Records the failure and goes on, so one row without a fault does not hide the rows
            // after it.
            ADD_FAILURE() << "no fault for: " << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A script that cannot be opened raises the same type as a bad line, so one catch handles
    // both.
    EXPECT_THROW(InputScript::load("/nonexistent/run.txt"), InputScriptError);
}

// A wrong file given as a script (a picture, a log) must still make one short line: the text a
// fault quotes is cut at 80 characters and its control bytes are escaped.
TEST(InputScriptParse, FaultsQuoteShortPrintableText) {
    const std::string long100(100, 'w');
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;  // as the message quotes it, whole
    };
    // The dots stand after the closing quote and only when something was cut, so exactly 80
    // characters get none. The NUL row needs its length of 7 given, or the string would end after
    // "1 ju". Byte 0x89 is expected unescaped: only bytes below 0x20 and 0x7F count as control
    // bytes here.
    const Case cases[] = {
        {"a long action", "1 " + long100, "unknown action '" + std::string(80, 'w') + "'..."},
        {"an action of exactly 80", "1 " + std::string(80, 'w'), "unknown action '" + std::string(80, 'w') + "'"},
        {"a long time", long100 + " quit", "'" + std::string(80, 'w') + "'... is not a time"},
        {"control bytes in a key", std::string("1 key a\x01\x1b\x7f", 10), "unknown key 'a\\x01\\x1b\\x7f'"},
        {"a NUL in an action", std::string("1 ju\0mp", 7), "unknown action 'ju\\x00mp'"},
        {"a binary time", std::string("\x89PNG\x1a quit", 10), "'\x89PNG\\x1a' is not a time"},
        {"a long axis value", "1 axis Vertical " + long100, "axis value '" + std::string(80, 'w') + "'..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            InputScript::parse(c.text, "run.txt");
            ADD_FAILURE() << "no fault";
        } catch (const InputScriptError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.quoted), std::string::npos) << what;
            // Taking the character as unsigned matters: where char is signed, 0x89 would be
            // negative, fall below 0x20 and be counted as a control byte.
            EXPECT_EQ(std::count_if(what.begin(), what.end(), [](unsigned char ch) { return ch < 0x20 || ch == 0x7f; }),
                      0)
                << what;
        }
    }
}

// Logs frame numbers of what the player's input does.
class FrameLog : public engine::Script {
public:
    // Keeps the address of the caller's vector, which must outlive the script.
    explicit FrameLog(std::vector<std::string>& log) : log_(&log) {}
    void onFrame() override {
        if (engine::Input::getKeyDown("escape")) log_->push_back("escape@" + std::to_string(engine::Time::frameCount()));
        const float v = engine::Input::getAxisRaw("Vertical");
        // Logs changes only, starting from 0, so a held axis gives one line instead of one per
        // frame. The cast drops fractions, so 0.5 would be logged as 0; the scripts here use whole
        // values.
        if (v != last_) log_->push_back("vertical=" + std::to_string(static_cast<int>(v)) + "@" +
                                        std::to_string(engine::Time::frameCount()));
        last_ = v;
    }

private:
    std::vector<std::string>* log_;
    float last_ = 0.0f;
};

// Wires its widget's enter in its start hook, as the touch pedals of a run do.
class WiredOnStart : public engine::Script {
public:
    explicit WiredOnStart(std::vector<std::string>& log) : log_(&log) {}
    // The trigger itself is added here, so until this hook has run the object has nothing that
    // could receive an enter.
    void onStart() override {
        gameObject().addComponent<engine::EventTrigger>().addEntry(engine::EventTriggerType::PointerEnter, [this] {
            log_->push_back("pedal@" + std::to_string(engine::Time::frameCount()));
        });
    }

private:
    std::vector<std::string>* log_;
};

// Gives the player something to act on: a button, a widget with an enter handler, a logger polling
// input each frame and a focus-lost subscriber. They share one log, so its order also shows what
// came first within a frame.
class ScriptPlayer : public testsupport::UiFixture {
protected:
    void SetUp() override {
        // Must come first, as the widgets and the logger below are built with what the base
        // fixture provides.
        UiFixture::SetUp();
        image("Play", 0, 0, 100, 100).addComponent<engine::Button>().onClick.addListener([this] {
            log.push_back("click@" + std::to_string(engine::Time::frameCount()));
        });
        auto& gas = image("Gas", 200, 0, 100, 100);
        gas.addComponent<engine::EventTrigger>().addEntry(engine::EventTriggerType::PointerEnter, [this] {
            log.push_back("gas@" + std::to_string(engine::Time::frameCount()));
        });
        scene->createObject("Logger").addComponent<FrameLog>(log);
        // No owner is given, so the subscription is not tied to a component. Noting the state of w
        // at the moment of the call shows whether held keys are released before subscribers hear
        // of the lost focus.
        engine.ensureSystem<engine::InputSystem>().OnFocusLost.subscribe(nullptr, [this] {
            log.push_back("focus-lost@" + std::to_string(engine::Time::frameCount()) +
                          (engine::Input::getKey("w") ? " w held" : " w up"));
        });
    }
    // Returns the number of frames run, counting the one in which quit was requested. A script
    // that never quits stops at maxFrames, so a result equal to the limit means no quit was seen
    // before it.
    int runUntilQuit(int maxFrames) {
        int n = 0;
        while (n < maxFrames && !engine.quitRequested()) {
            frame();
            ++n;
        }
        return n;
    }
};

TEST_F(ScriptPlayer, EventsFireAtTheFirstFrameReachingTheirTime) {
    engine::InputScriptPlayer player(engine, InputScript::parse("0.5 click Play\n"
                                                                "1 pointer-enter Gas\n"
                                                                "1 axis Vertical 1\n"
                                                                "1.5 axis Vertical off\n"
                                                                "2 key Escape\n"
                                                                "2.2 key-down w\n"
                                                                "2.5 focus-lost\n"
                                                                "3 shot end.png\n"
                                                                "4 quit\n"));
    std::vector<std::string> shots;
    // Notes the name and frame instead of saving a picture, in a list apart from the input log.
    player.setShotHandler([&](const std::string& f) { shots.push_back(f + "@" + std::to_string(engine::Time::frameCount())); });
    // Frames are the event times multiplied by 60: quit at 4 seconds falls in frame 240, and w at
    // 2.2 seconds in frame 132.
    EXPECT_EQ(runUntilQuit(1000), 240);
    EXPECT_TRUE(player.finished());
    // Holding w drives the Vertical axis to 1 until the lost focus releases it. Within frame 150
    // the subscriber's line comes before the logger's, as input is handled before onFrame runs.
    EXPECT_EQ(take(), (testsupport::Lines{"click@30", "gas@60", "vertical=1@60", "vertical=0@90", "escape@120",
                                          "vertical=1@132", "focus-lost@150 w up", "vertical=0@150"}));
    EXPECT_EQ(shots, (std::vector<std::string>{"end.png@180"}));
}

// A scene's input comes before its start hooks: an enter sent to a widget not started yet would
// reach none of the handlers they wire. It waits a frame; one on a running widget does not.
TEST_F(ScriptPlayer, AnEnterOnAWidgetNotStartedYetWaitsAFrame) {
    // Lets Gas start in frame 1. Pedal is added afterwards, so in frame 2 its enter is held back
    // while the one for Gas goes through, although it stands later in the script. Pedal's start
    // hook then runs, and its enter arrives in frame 3.
    frame();
    image("Pedal", 400, 0, 100, 100).addComponent<WiredOnStart>(log);
    engine::InputScriptPlayer player(engine, InputScript::parse("0 pointer-enter Pedal\n0 pointer-enter Gas\n"));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(take(), (testsupport::Lines{"gas@2", "pedal@3"}));
}

TEST_F(ScriptPlayer, APausedGameStillFollowsTheScript) {
    // With game time stopped, the click still falls in frame 60 and quit in frame 120, so script
    // times must be measured in unscaled time.
    engine.setTimeScale(0.0f);
    engine::InputScriptPlayer player(engine, InputScript::parse("1 click Play\n2 quit\n"));
    EXPECT_EQ(runUntilQuit(1000), 120);
    EXPECT_EQ(take(), (testsupport::Lines{"click@60"}));
}

TEST_F(ScriptPlayer, AMissingWidgetIsAFaultWhenItsEventFires) {
    engine::InputScriptPlayer player(engine, InputScript::parse("0 axis Vertical 1\n\n1 click Ghost\n", "run.txt"));
    for (int i = 0; i < 59; ++i) frame();  // parsing alone does not look for widgets
    try {
        frame();
        FAIL() << "the missing button went unnoticed";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_STREQ(e.what(), "run.txt:3: no active button named 'Ghost'");
    }
}

// The built executable, end to end.
class SimScript : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The process id and test name keep runs going on at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() /
              ("overtake-script-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Runs `overtake sim` with a script.
    testsupport::CommandResult sim(const std::string& script) {
        const auto file = dir / "run.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the command opens it.
        std::ofstream(file) << script;
        // The folder that holds the script is also the data folder, so TearDown removes both
        // together. The scripts passed in keep their event times under the one second given here,
        // or the events would not be reached.
        return testsupport::runOvertake("sim --seconds 1 --data-dir " + dir.string() + " --script " + file.string());
    }
};

// The first script is refused by the parser, while the second parses and fails only once its click
// is due; both must end in status 2. The last one runs with the same options and returns 0, which
// shows that the 2 comes from the script and not from the setup.
TEST_F(SimScript, UnknownActionsAndMissingWidgetsExitWithStatusTwo) {
    auto r = sim("0 axis Vertical 1\n# comment\n0.5 fly away\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("run.txt:3: unknown action 'fly'"), std::string::npos) << r.err;
    r = sim("0.25 click NoSuchButton\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("run.txt:1: no active button named 'NoSuchButton'"), std::string::npos) << r.err;
    r = sim("0 axis Vertical 1\n0.5 quit\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace engine_input_script_test
