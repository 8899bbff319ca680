#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: lines with a level, written to stderr. Tests capture them with Debug::Capture.
class Debug {
public:
    enum class Level { Info = 0, Warning = 1, Error = 2 };
    struct Line {
        Level level;
        std::string text;
    };

    static void log(std::string_view text) { write(Level::Info, text); }
    static void logWarning(std::string_view text) { write(Level::Warning, text); }
    static void logError(std::string_view text) { write(Level::Error, text); }
    static void write(Level level, std::string_view text);

    // Lines below this level are dropped from stderr (captures still see everything).
    static void setStderrLevel(Level level);
    static void setStderrEnabled(bool enabled);

    // While alive, records every line written.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<Line>& lines() const { return lines_; }
        bool contains(std::string_view text) const;
        size_t count(std::string_view text) const;
        std::vector<std::string> texts() const;

    private:
        friend class Debug;
        std::vector<Line> lines_;
        Capture* previous_;
    };

private:
    static inline Capture* capture_ = nullptr;
};

}  // namespace engine
