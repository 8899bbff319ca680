#include <stdexcept>

#include "app/Options.h"

namespace app {

int runPlay(const PlayOptions&) { throw std::runtime_error("'play' is not available in this build yet"); }

}  // namespace app
