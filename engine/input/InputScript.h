#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A timeline of input events, one a line: `<seconds> <action> [args]`. Blank lines and lines
// starting with '#' are skipped. Actions:
//   axis <Vertical|Horizontal> <value -1..1>   hold an axis at a value (an override)
//   axis <Vertical|Horizontal> off             give the axis back to the devices
//   pointer-enter <widget>                     pointer-enter on the named widget
//   pointer-exit <widget>                      pointer-exit on the named widget
//   click <button>                             click the named button
//   key <name>                                 tap a key (down and up in one frame); names as
//                                              Input lists them, any case ("Escape")
//   key-down <name> / key-up <name>            hold / release a key
//   pointer-down <id> <x> <y>                  a real pointer at screen pixels, hit-tested
//   pointer-move <id> <x> <y>
//   pointer-up <id> <x> <y>
//   shot <file>                                take a picture (by whoever plays the script)
//   focus-lost                                 the window loses the keyboard focus
//   quit                                       end the run after this frame
// Widget names are the rest of the line (they may contain spaces) and may be a path
// "Parent/Child" below an active object. Events keep file order at equal times.
// Parse faults throw InputScriptError with "<source>:<line>: <what>".
class InputScript {
public:
    enum class Action { Axis, AxisOff, PointerEnter, PointerExit, Click, Key, KeyDown, KeyUp,
                        PointerDown, PointerMove, PointerUp, Shot, FocusLost, Quit };
    struct Event {
        double seconds = 0.0;
        Action action = Action::Quit;
        std::string name;   // axis, widget, key or file
        float value = 0.0f;  // axis value
        int pointer = 0;
        glm::vec2 position{0.0f};
        int line = 0;
    };

    static InputScript parse(std::string_view text, std::string source = "script");
    static InputScript load(const std::filesystem::path& file);  // throws InputScriptError

    const std::vector<Event>& events() const { return events_; }
    const std::string& source() const { return source_; }
    static const char* actionName(Action a);
    // Text of a script as its error messages quote it: in single quotes, at most kQuoteLength
    // characters, control bytes as \xNN, so a wrong file given as a script still makes one short line.
    static constexpr size_t kQuoteLength = 80;
    static std::string quote(std::string_view text);

private:
    std::vector<Event> events_;
    std::string source_;
};

}  // namespace engine
