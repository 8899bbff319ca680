/*
 * Hands each line to the innermost live capture and, if its level is high enough, to stderr.
 * Captures form a stack through previous_, so a nested one takes the lines until it is destroyed.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
Debug::Level g_stderrLevel = Debug::Level::Info;
bool g_stderrEnabled = true;
}  // namespace

void Debug::write(Level level, std::string_view text) {
    if (capture_) capture_->lines_.push_back(Line{level, std::string(text)});
    if (!g_stderrEnabled || level < g_stderrLevel) return;
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    // A string_view need not end in a null, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void Debug::setStderrLevel(Level level) { g_stderrLevel = level; }
void Debug::setStderrEnabled(bool enabled) { g_stderrEnabled = enabled; }

// Captures must end in reverse order of creation, or the chain breaks.
Debug::Capture::Capture() : previous_(capture_) { capture_ = this; }
Debug::Capture::~Capture() { capture_ = previous_; }

bool Debug::Capture::contains(std::string_view text) const { return count(text) > 0; }

// Matches whole lines, not parts of them.
size_t Debug::Capture::count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

std::vector<std::string> Debug::Capture::texts() const {
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

}  // namespace engine
