// tavrin-widget-host: the live widget on the desktop, run by tavrin-widget
// with the arguments it was given ("tavrin-widget-host host [ARGUMENTS]").

#include "cli/framework/dispatch.hpp"
#include "host/host_command.hpp"

#include <algorithm>
#include <string>
#include <vector>

using namespace tavrin::cli;

namespace {

const Command* const desktopHostCommands[] = {
    &tavrin::host::hostCommand(),
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    return dispatch(Program::desktopHost, desktopHostCommands, arguments);
}
