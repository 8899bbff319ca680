#include "support/RunCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

CommandResult runOvertake(const std::string& args) {
    char outTmpl[] = "/tmp/overtake-out-XXXXXX";
    char errTmpl[] = "/tmp/overtake-err-XXXXXX";
    const int outFd = mkstemp(outTmpl);
    const int errFd = mkstemp(errTmpl);
    if (outFd >= 0) close(outFd);
    if (errFd >= 0) close(errFd);
    const std::string cmd = std::string("'") + OVERTAKE_EXE + "' " + args + " >" + outTmpl + " 2>" + errTmpl + " </dev/null";
    const int raw = std::system(cmd.c_str());
    CommandResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(outTmpl);
    r.err = slurp(errTmpl);
    std::remove(outTmpl);
    std::remove(errTmpl);
    return r;
}

}  // namespace testsupport
