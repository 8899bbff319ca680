/*
 * Works out the data folder afresh on each call and creates it, and passes a quit request on to
 * the current engine.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/core/Engine.h"

namespace engine {

std::filesystem::path Application::persistentDataPath() {
    std::filesystem::path dir;
    if (!override_.empty()) {
        dir = override_;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        // Only an absolute path gets here; an empty or relative one falls through to HOME.
        dir = std::filesystem::path(xdg) / "overtake";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::filesystem::path(home) / ".local" / "share" / "overtake";
    } else {
        throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set");
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An error counts only if the folder is not there afterwards.
    if (ec && !std::filesystem::is_directory(dir))
        throw std::runtime_error("cannot create data folder " + dir.string() + ": " + ec.message());
    return dir;
}

void Application::setDataDirOverride(const std::filesystem::path& dir) { override_ = dir; }
void Application::clearDataDirOverride() { override_.clear(); }

void Application::quit() {
    // With no engine there is no loop to end, so the request is dropped.
    if (Engine::exists()) Engine::current().requestQuit();
}

bool Application::isHeadless() { return headless_; }
void Application::setHeadless(bool headless) { headless_ = headless; }

}  // namespace engine
