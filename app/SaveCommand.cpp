#include <stdexcept>

#include "app/Options.h"

namespace app {

int runSave(const SaveOptions&) { throw std::runtime_error("'save' is not available in this build yet"); }

}  // namespace app
