#include "support/RunCommand.h"

#include <sstream>
#include <vector>

#include "support/Process.h"

namespace testsupport {

CommandResult runOvertake(const std::string& args) {
    // Arguments split on blanks: the tests' arguments never need quoting.
    std::vector<std::string> argv{OVERTAKE_EXE};
    std::istringstream in(args);
    for (std::string word; in >> word;) argv.push_back(word);
    const ProcessResult p = runProcess(argv);
    return CommandResult{p.exitCode, p.out, p.err};
}

}  // namespace testsupport
