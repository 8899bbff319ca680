/*
 * Logs a text as an error unless this same object has already logged an equal one, comparing whole
 * strings.
 */
#include "game/ErrorOnce.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace game {

void ErrorOnce::operator()(std::string_view text) {
    if (reported(text)) return;
    said_.emplace_back(text);
    engine::Debug::logError(text);
}

bool ErrorOnce::reported(std::string_view text) const {
    return std::find(said_.begin(), said_.end(), text) != said_.end();
}

}  // namespace game
