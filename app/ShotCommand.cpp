#include <stdexcept>

#include "app/Options.h"

namespace app {

int runShot(const ShotOptions&) { throw std::runtime_error("'shot' is not available in this build yet"); }

}  // namespace app
