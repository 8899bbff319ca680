#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What the game asks of the app around it: the persistent data folder and the quit request.
class Application {
public:
    // $XDG_DATA_HOME/overtake, else ~/.local/share/overtake, unless overridden; created when
    // missing. Throws std::runtime_error when it cannot be created.
    static std::filesystem::path persistentDataPath();
    static void setDataDirOverride(const std::filesystem::path& dir);
    static void clearDataDirOverride();
    static void quit();  // ends the loop after the current frame
    static bool isHeadless();
    static void setHeadless(bool headless);

private:
    static inline std::filesystem::path override_;
    static inline bool headless_ = true;
};

}  // namespace engine
