/*
 * Turns script text into a list of events sorted by time. load reads a whole file and hands it to
 * parse, which takes each line apart word by word and checks it against the action table and the
 * argument rules of its action. The first line that does not fit throws, so a caller gets a
 * complete script or none. Whether a named widget exists is not checked here; that shows only when
 * the event is played.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/input/InputScriptError.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// Inside InputScript's own members the plain name Action means the class's enum, not this pair.
struct Action {
    const char* name;
    InputScript::Action action;
};

// AxisOff has no row: parse reaches it only through "axis NAME off", and actionName turns it back
// into "axis".
const Action kActions[] = {
    {"axis", InputScript::Action::Axis},
    {"pointer-enter", InputScript::Action::PointerEnter},
    {"pointer-exit", InputScript::Action::PointerExit},
    {"click", InputScript::Action::Click},
    {"key", InputScript::Action::Key},
    {"key-down", InputScript::Action::KeyDown},
    {"key-up", InputScript::Action::KeyUp},
    {"pointer-down", InputScript::Action::PointerDown},
    {"pointer-move", InputScript::Action::PointerMove},
    {"pointer-up", InputScript::Action::PointerUp},
    {"shot", InputScript::Action::Shot},
    {"focus-lost", InputScript::Action::FocusLost},
    {"quit", InputScript::Action::Quit},
};

// Cutting the carriage return as well lets files with CRLF line ends parse like the others. The
// result is a view into the caller's text.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits off the first whitespace-separated word.
std::string_view word(std::string_view& rest) {
    // The remainder is trimmed at both ends but keeps its inner spaces, so "click Start Game"
    // gives "click" and leaves "Start Game" as one argument. An empty rest gives an empty word,
    // which callers test for.
    rest = trim(rest);
    const auto end = rest.find_first_of(" \t");
    std::string_view w = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
    return w;
}

// The copy supplies the terminating zero that strtod needs and a view lacks. The whole text must
// be used up, so "1.5x" fails; "1e999" fails on errno, "inf" and "nan" on isfinite. out may have
// been written even when the result is false.
bool toDouble(std::string_view s, double& out) {
    if (s.empty()) return false;
    const std::string str(s);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(str.c_str(), &end);
    return errno == 0 && end == str.c_str() + str.size() && std::isfinite(out);
}

// Accepts any spelling of a whole number, so "2.0" is 2 and "1e1" is 10, while "1.5" fails. The
// bound of a million keeps the cast within int.
bool toInt(std::string_view s, int& out) {
    double d = 0;
    if (!toDouble(s, d) || d != std::floor(d) || std::fabs(d) > 1e6) return false;
    out = static_cast<int>(d);
    return true;
}

}  // namespace

std::string InputScript::quote(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (const char ch : text.substr(0, kQuoteLength)) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes;
        // the cast keeps them as they are.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            // A tab, byte 0x09, comes out as \x09: the high four bits pick the first digit, the
            // low four the second.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    out += "'";
    if (text.size() > kQuoteLength) out += "...";
    return out;
}

const char* InputScript::actionName(Action a) {
    if (a == Action::AxisOff) return "axis";
    for (const auto& k : kActions)
        if (k.action == a) return k.name;
    return "?";
}

InputScript InputScript::parse(std::string_view text, std::string source) {
    InputScript script;
    script.source_ = std::move(source);
    // A byte-order mark some editors put at the start of a file is no part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    // The last line may lack a newline: pos is then set one past the size, which ends the loop.
    // Text ending in a newline gives one more empty line, which is skipped.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank lines and comments are skipped, so the number matches what a text
        // editor shows.
        ++lineNo;
        std::string_view rest = trim(raw);
        if (rest.empty() || rest.front() == '#') continue;

        auto fail = [&](const std::string& what) {
            throw InputScriptError(script.source_ + ":" + std::to_string(lineNo) + ": " + what, lineNo);
        };

        Event e;
        e.line = lineNo;
        const std::string_view time = word(rest);
        if (!toDouble(time, e.seconds) || e.seconds < 0)
            fail(quote(time) + " is not a time in seconds (a line is '<seconds> <action> [args]')");
        const std::string_view action = word(rest);
        if (action.empty()) fail("no action after the time (a line is '<seconds> <action> [args]')");
        const auto* known = std::find_if(std::begin(kActions), std::end(kActions),
                                         [&](const auto& k) { return action == k.name; });
        // fail throws and never returns, so from here on known points at a row of the table.
        if (known == std::end(kActions)) fail("unknown action " + quote(action));
        e.action = known->action;
        const std::string what = known->name;

        switch (e.action) {
            case Action::Axis: {
                const std::string_view name = word(rest);
                const std::string_view value = word(rest);
                if (name.empty() || value.empty() || !rest.empty())
                    fail("axis needs an axis name and a value: 'axis Vertical 1'");
                if (name != "Vertical" && name != "Horizontal")
                    fail("unknown axis " + quote(name) + " (Vertical or Horizontal)");
                e.name = name;
                double v = 0;
                // The event keeps the value 0 for "off"; the player does not read it for AxisOff.
                if (value == "off") {
                    e.action = Action::AxisOff;
                } else if (!toDouble(value, v) || v < -1.0 || v > 1.0) {
                    fail("axis value " + quote(value) + " is not a number from -1 to 1 (or 'off')");
                }
                e.value = static_cast<float>(v);
                break;
            }
            case Action::PointerEnter:
            case Action::PointerExit:
            case Action::Click:
                if (rest.empty()) fail(what + " needs a widget name");
                e.name = rest;
                break;
            case Action::Key:
            case Action::KeyDown:
            case Action::KeyUp: {
                if (rest.empty()) fail(what + " needs a key name");
                // Key names read the way they are printed on the key: "Escape" is "escape".
                std::string key = InputSystem::keyNameFrom(rest);
                // The message quotes the name as written, not the lower-cased one, so it can be
                // found in the file.
                if (!InputSystem::isKnownKeyName(key)) fail("unknown key " + quote(rest));
                e.name = std::move(key);
                break;
            }
            case Action::PointerDown:
            case Action::PointerMove:
            case Action::PointerUp: {
                const std::string_view id = word(rest);
                const std::string_view x = word(rest);
                const std::string_view y = word(rest);
                double px = 0, py = 0;
                if (!toInt(id, e.pointer) || e.pointer < -1 || !toDouble(x, px) || !toDouble(y, py) || !rest.empty())
                    fail(what + " needs a pointer id (-1 mouse, 0.. fingers) and x y in screen pixels");
                e.position = {static_cast<float>(px), static_cast<float>(py)};
                break;
            }
            case Action::Shot:
                if (rest.empty()) fail("shot needs a file name");
                e.name = rest;
                break;
            case Action::Quit:
            case Action::FocusLost:
                if (!rest.empty()) fail(what + " takes no arguments");
                break;
            // No row of the table leads here; the case keeps the switch covering the whole enum.
            case Action::AxisOff:
                break;
        }
        script.events_.push_back(std::move(e));
    }
    // The player walks the list from the front and stops at the first event not yet due, so it
    // must be in time order. Stable sorting keeps "1 click A" before "1 click B" when the file has
    // them so.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.seconds < b.seconds; });
    return script;
}

InputScript InputScript::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError("cannot read input script " + file.string(), 0);
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

}  // namespace engine
