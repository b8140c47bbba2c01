/*
 * Runs a program for a test and collects its exit status and both output streams. A forked child
 * gets two pipes as its outputs and executes the program, while the parent reads both pipes until
 * they close and only then waits for the child.
 */
#include "support/process_result.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrin::testing {

namespace {

// Does a single read, so it is called only after poll reports the descriptor; end of file or an
// error clears `open`.
void drain(int descriptor, std::string& into, bool& open)
{
    char buffer[4096];
    ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count > 0)
        into.append(buffer, static_cast<std::size_t>(count));
    else
        open = false;
}

} // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment)
{
    int output[2], error[2];
    if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(error, O_CLOEXEC) != 0)
        return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(error[1], STDERR_FILENO);
        for (auto& entry : environment)
            ::putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the arguments by this null.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    ::close(error[1]);
    ProcessResult result;
    bool outputOpen = true, errorOpen = true;
    // Both pipes are watched together: reading one to its end first could deadlock with a child
    // blocked on the other, full one.
    while (outputOpen || errorOpen) {
        // poll skips negative descriptors, so a closed stream no longer wakes the loop.
        pollfd descriptors[2] = {{outputOpen ? output[0] : -1, POLLIN, 0},
                                 {errorOpen ? error[0] : -1, POLLIN, 0}};
        if (::poll(descriptors, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (descriptors[0].revents)
            drain(output[0], result.standardOutput, outputOpen);
        if (descriptors[1].revents)
            drain(error[0], result.standardError, errorOpen);
    }
    ::close(output[0]);
    ::close(error[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}

std::string widgetProgram()
{
    return TAVRIN_BUNDLE_DIR "/bin/tavrin-widget";
}

} // namespace tavrin::testing
