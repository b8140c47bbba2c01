// tavrin-widget: the headless commands, and the door to the ones that draw and
// to the live widget, which run in the bundle's other programs.

#include "cli/framework/dispatch.hpp"
#include "cli/headless_commands/check_command.hpp"
#include "cli/headless_commands/pending_command.hpp"
#include "cli/headless_commands/press_command.hpp"
#include "cli/headless_commands/publish_command.hpp"
#include "cli/headless_commands/reload_command.hpp"
#include "cli/headless_commands/sync_command.hpp"
#include "cli/headless_commands/timeline_command.hpp"
#include "core/storage/app_group.hpp"
#include "core/widgetkit/reload_signal_emitter.hpp"
#include "core/widgetkit/widget_center.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <vector>

using namespace tavrin;
using namespace tavrin::cli;

namespace {

// The help overview prints commandTable(), not this array, so a command added here is listed there
// only if that table has it too.
const Command* const headlessCommands[] = {
    &checkCommand(),   &timelineCommand(), &pressCommand(), &reloadCommand(),
    &publishCommand(), &pendingCommand(),  &syncCommand(),
};

// Names are padded to this width: "timeline" has eight letters, so two spaces come before its
// summary.
constexpr int commandNameColumn = 10;

void printOverview()
{
    fmt::print("Usage: tavrin-widget COMMAND [ARGUMENTS]\n"
               "       tavrin-widget --help | --version\n\n"
               "The command line of the Tavrin habit widget.\n\nCommands:\n");
    for (const auto& listing : commandTable())
        fmt::print("  {:<{}}{}\n", listing.name, commandNameColumn, listing.summary);
    fmt::print("\nRun 'tavrin-widget COMMAND --help' for the options of a command.\n");
}

void printVersion()
{
    fmt::print("tavrin-widget {}\ndefault app group: {}\nlog subsystem: {}\n", TAVRIN_VERSION,
               defaultAppGroupIdentifier(), TAVRIN_APP_BUNDLE_IDENTIFIER);
}

} // namespace

// Answers an empty command line, help and version itself and leaves everything else to dispatch,
// whose result is the exit status.
int main(int argc, char** argv)
{
    // Installed before any command runs, so that a reload one of them asks for has somewhere to
    // go.
    WidgetCenter::shared().setReloadSink(sendReloadSignal);
    // Skips the program name; with an argc of 0 the range is empty instead of starting past the
    // end.
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    // Must come before front(), which an empty vector does not have. The overview is printed here
    // too, but with the usage status.
    if (arguments.empty()) {
        printOverview();
        return exitUsage;
    }
    const std::string& first = arguments.front();
    // Only the first word is looked at, so "press --help" goes on to dispatch.
    if (first == "--help" || first == "-h" || first == "help") {
        printOverview();
        return exitSuccess;
    }
    if (first == "--version") {
        printVersion();
        return exitSuccess;
    }
    return dispatch(Program::headless, headlessCommands, arguments);
}
