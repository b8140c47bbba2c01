#include "host/ui_forwarding.hpp"

#include "host/command.hpp"
#include "platform/foundation/bundle.hpp"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <unistd.h>
#include <vector>

namespace tavrin::host {

int forwardToUserInterface(std::span<const std::string> arguments)
{
    auto program = Bundle::main().bundlePath() / "libexec" / "tavrin-widget-ui";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    fmt::print(stderr, "tavrin-widget: cannot run {}: {}\n", program.string(),
               std::strerror(errno));
    return exitUsage;
}

} // namespace tavrin::host
