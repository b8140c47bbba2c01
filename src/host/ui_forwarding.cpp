/*
 * Builds a C argument vector and executes a program from the bundle's libexec directory over the
 * current process, so the code after execv runs only when that failed.
 */
#include "host/ui_forwarding.hpp"

#include "host/command.hpp"
#include "platform/foundation/bundle.hpp"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <unistd.h>
#include <vector>

namespace tavrin::host {

int forwardTo(std::string_view program, std::span<const std::string> arguments)
{
    auto path = Bundle::main().bundlePath() / "libexec" / program;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the list by this null pointer. The pointers before it lead into path
    // and arguments, which both outlive the call.
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    fmt::print(stderr, "tavrin-widget: cannot run {}: {}\n", path.string(), std::strerror(errno));
    return exitUsage;
}

int forwardToUserInterface(std::span<const std::string> arguments)
{
    return forwardTo("tavrin-widget-ui", arguments);
}

} // namespace tavrin::host
