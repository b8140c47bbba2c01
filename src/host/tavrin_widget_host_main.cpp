// tavrin-widget-host: the live widget on the desktop, run by tavrin-widget-ui
// with the arguments it was given ("tavrin-widget-host host [ARGUMENTS]").

#include "host/command.hpp"
#include "host/command_line.hpp"
#include "host/host_command.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <span>
#include <string>
#include <vector>

using namespace tavrin::host;

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const Command& command = hostCommand();
    if (arguments.empty() || arguments.front() != command.name) {
        fmt::print(stderr, "tavrin-widget-host: run it through tavrin-widget\n");
        return exitUsage;
    }
    auto rest = std::span<const std::string>(arguments).subspan(1);
    if (asksForHelp(rest)) {
        printHelp(command);
        return exitSuccess;
    }
    return command.run(rest);
}
