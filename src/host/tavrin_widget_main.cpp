// tavrin-widget: the headless commands, and the door to the ones that draw.

#include "host/check_command.hpp"
#include "host/command.hpp"
#include "host/command_line.hpp"
#include "host/pending_command.hpp"
#include "host/press_command.hpp"
#include "host/publish_command.hpp"
#include "host/reload_command.hpp"
#include "host/timeline_command.hpp"
#include "host/ui_forwarding.hpp"
#include "platform/widgetkit/reload_signal_emitter.hpp"
#include "platform/widgetkit/widget_center.hpp"
#include "storage/app_group.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <span>
#include <string>
#include <vector>

using namespace tavrin;
using namespace tavrin::host;

namespace {

// The headless commands, run in this process. A new command is one file with
// its `Command` and one line here.
const Command* const headlessCommands[] = {
    &checkCommand(),  &timelineCommand(), &pressCommand(),
    &reloadCommand(), &publishCommand(),  &pendingCommand(),
};

// The commands that draw, run by libexec/tavrin-widget-ui with the same arguments.
struct DrawingCommand {
    std::string_view name;
    std::string_view summary;
};
// Names and summaries only, since these commands run in another program. The overview lists them
// in this order, after the headless ones.
constexpr DrawingCommand drawingCommands[] = {
    {"render", "Draw the widget to an image file"},
    {"inspect", "Print the laid-out view tree of the widget as JSON"},
    {"gallery", "Write the widget gallery's previews"},
    {"host", "Show the widget on the desktop"},
};

void printOverview()
{
    fmt::print("Usage: tavrin-widget COMMAND [ARGUMENTS]\n"
               "       tavrin-widget --help | --version\n\n"
               "The command line of the Tavrin habit widget.\n\nCommands:\n");
    // Two spaces and a name padded to ten characters put each summary after twelve characters; a
    // name longer than ten would push its own summary out of line.
    for (auto* command : headlessCommands)
        fmt::print("  {:<10}{}\n", command->name, command->summary);
    for (auto& command : drawingCommands)
        fmt::print("  {:<10}{}\n", command.name, command.summary);
    fmt::print("\nRun 'tavrin-widget COMMAND --help' for the options of a command.\n");
}

void printVersion()
{
    fmt::print("tavrin-widget {}\ndefault app group: {}\nlog subsystem: {}\n", TAVRIN_VERSION,
               defaultAppGroupIdentifier(), TAVRIN_APP_BUNDLE_IDENTIFIER);
}

} // namespace

int main(int argc, char** argv)
{
    // Set first, so the sink is in place whichever headless command then runs in this process.
    WidgetCenter::shared().setReloadSink(sendReloadSignal);
    // Skips the program name, and std::min keeps the range valid when argc is 0. With argc 3 the
    // vector holds argv[1] and argv[2].
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    // A bare call prints the same text as --help but returns the usage code, so a script can tell
    // the two apart.
    if (arguments.empty()) {
        printOverview();
        return exitUsage;
    }
    // Refers into `arguments`, which must stay unchanged while the name is in use.
    const std::string& name = arguments.front();
    if (name == "--help" || name == "-h" || name == "help") {
        printOverview();
        return exitSuccess;
    }
    if (name == "--version") {
        printVersion();
        return exitSuccess;
    }

    auto rest = std::span<const std::string>(arguments).subspan(1);
    for (auto* command : headlessCommands) {
        if (command->name != name)
            continue;
        // Checked before run, so asking for help does none of the command's work.
        if (asksForHelp(rest)) {
            printHelp(*command);
            return exitSuccess;
        }
        return command->run(rest);
    }
    // Passes the whole list on, name included, because the receiving program picks its command
    // from the first argument. Help is left to that side too: "render --help" goes on unchanged.
    for (auto& command : drawingCommands)
        if (command.name == name)
            return forwardToUserInterface(arguments);

    fmt::print(
        stderr,
        "tavrin-widget: unknown command \"{}\"\nRun 'tavrin-widget --help' for the commands.\n",
        name);
    return exitUsage;
}
