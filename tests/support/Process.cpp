/*
 * Runs a child process to its end and collects its output, error text and exit code. The parent
 * drains both pipes until each closes, and only then reaps the child. The save interop helpers
 * build on this when both macros are defined; otherwise one reports false and the other returns a
 * default result.
 */
#include "support/Process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {


ProcessResult runProcess(const std::vector<std::string>& argv) {
    int out[2], err[2];
    // Close-on-exec drops the original pipe ends in the new program, while the dup2 copies on 1
    // and 2 stay open.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // The array must end in a null pointer, and execv does not search PATH, so argv[0] has to
        // be a path.
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        // Reached only when execv fails; _Exit skips the exit handlers and buffered output copied
        // from the parent.
        std::_Exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    ProcessResult r;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    // Reading one pipe to its end first could deadlock, with the child blocked on the other once
    // it is full.
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? r.out : r.err).append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll ignores negative descriptors, so a finished pipe stops waking the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by signal is reported the way shells do: SIGKILL, 9, gives 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

bool haveSaveInterop() {
#if defined(OVERTAKE_MONO) && defined(OVERTAKE_SAVE_INTEROP)
    return ::access(OVERTAKE_MONO, X_OK) == 0 && ::access(OVERTAKE_SAVE_INTEROP, R_OK) == 0;
#else
    return false;
#endif
}

ProcessResult runSaveInterop(const std::vector<std::string>& args) {
#if defined(OVERTAKE_MONO) && defined(OVERTAKE_SAVE_INTEROP)
    std::vector<std::string> argv = {OVERTAKE_MONO, OVERTAKE_SAVE_INTEROP};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
#else
    (void)args;
    return {};
#endif
}

}  // namespace testsupport
