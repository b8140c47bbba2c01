// tavrin-widget-ui: the commands that draw, run by tavrin-widget with the
// arguments it was given ("tavrin-widget-ui COMMAND [ARGUMENTS]"). The live
// widget, which needs the windowing toolkit, runs in tavrin-widget-host.

#include "host/command.hpp"
#include "host/command_line.hpp"
#include "host/gallery_command.hpp"
#include "host/inspect_command.hpp"
#include "host/render_command.hpp"
#include "host/ui_forwarding.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace tavrin::host;

namespace {

// A new command is one file with its `Command` and one line here.
const Command* const drawingCommands[] = {
    &renderCommand(),
    &inspectCommand(),
    &galleryCommand(),
};

constexpr std::string_view hostCommandName = "host";

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    if (arguments.empty()) {
        fmt::print(stderr, "tavrin-widget-ui: run it through tavrin-widget\n");
        return exitUsage;
    }
    const std::string& name = arguments.front();
    if (name == hostCommandName)
        return forwardTo("tavrin-widget-host", arguments);
    auto rest = std::span<const std::string>(arguments).subspan(1);
    for (auto* command : drawingCommands) {
        if (command->name != name)
            continue;
        if (asksForHelp(rest)) {
            printHelp(*command);
            return exitSuccess;
        }
        return command->run(rest);
    }
    fmt::print(stderr, "tavrin-widget: the command \"{}\" is not available yet\n", name);
    return exitUsage;
}
