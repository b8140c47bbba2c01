/*
 * Turns the arguments of `tavrin` into one exit status. The first argument is either a global
 * request such as --version or a name looked up in a static table of commands, which also feeds
 * the printed overview. What follows the name is searched for a help request, then parsed, then
 * bound into a context that the command's run function receives. A failure at any of these stages
 * ends the run with its own status.
 */
#include "app/commands/app_dispatch.hpp"

#include "app/commands/command_context.hpp"
#include "app/commands/day_start_command.hpp"
#include "app/commands/edit_command.hpp"
#include "app/commands/habit_commands.hpp"
#include "app/commands/history_command.hpp"
#include "app/commands/open_command.hpp"
#include "app/commands/progress_commands.hpp"
#include "app/commands/serve_command.hpp"
#include "app/commands/timer_command.hpp"
#include "app/commands/transfer_commands.hpp"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

constexpr int commandNameColumn = 10;

const std::array<const AppCommand*, 19>& commands()
{
    // Filled on the first call, so the command functions need not run during static
    // initialisation. The size has to match the list: a larger one would leave null pointers at
    // the end, which printOverview and the name search dereference.
    static const std::array<const AppCommand*, 19> all{
        &addCommand(),      &editCommand(),   &listCommand(),   &todayCommand(),
        &historyCommand(),  &doneCommand(),   &undoCommand(),   &skipCommand(),
        &slipCommand(),     &pressCommand(),  &timerCommand(),  &archiveCommand(),
        &removeCommand(),   &exportCommand(), &importCommand(), &publishCommand(),
        &dayStartCommand(), &serveCommand(),  &openCommand(),
    };
    return all;
}

void printOverview()
{
    fmt::print("Usage: tavrin COMMAND [OPTIONS] [ARGUMENTS]\n"
               "       tavrin --help | --version\n\n"
               "Your habits, kept in a database of your own and shown by the Tavrin widget.\n\n"
               "Commands:\n");
    for (const auto* command : commands())
        fmt::print("  {:<{}}{}\n", command->name, commandNameColumn, command->summary);
    fmt::print("\nRun 'tavrin COMMAND --help' for the options of a command.\n");
}

bool asksForHelp(std::span<const std::string> arguments)
{
    for (const auto& argument : arguments) {
        // What follows "--" is an operand, so `tavrin add -- --help` passes "--help" on as the
        // name.
        if (argument == "--")
            return false;
        if (argument == "--help" || argument == "-h")
            return true;
    }
    return false;
}

} // namespace

int runTavrin(std::span<const std::string> arguments, std::string_view version)
{
    if (arguments.empty()) {
        // A missing command prints the same text as --help but still counts as a usage error.
        printOverview();
        return exitUsage;
    }
    const std::string& name = arguments.front();
    if (name == "--help" || name == "-h" || name == "help") {
        printOverview();
        return exitSuccess;
    }
    if (name == "--version") {
        fmt::print("tavrin {}\n", version);
        return exitSuccess;
    }
    const auto found = std::ranges::find_if(
        commands(), [&](const AppCommand* command) { return command->name == name; });
    if (found == commands().end()) {
        fmt::print(stderr, "tavrin: unknown command \"{}\" (tavrin --help lists them)\n", name);
        return exitUsage;
    }
    const AppCommand& command = **found;
    const auto rest = arguments.subspan(1);
    // Asked before parsing, so that `tavrin edit --help` works although HABIT is missing. The
    // shared options list --help but not -h, which is understood here.
    if (asksForHelp(rest)) {
        fmt::print("{}", commandHelp(command));
        return exitSuccess;
    }
    auto parsed = parseCommandArguments(command, rest);
    if (!parsed) {
        fmt::print(stderr, "tavrin {}: {}\nRun 'tavrin {} --help' for its usage.\n", command.name,
                   parsed.error().message, command.name);
        return exitUsage;
    }
    auto context = makeContext(command, std::move(*parsed));
    if (!context)
        return context.error().exitStatus;
    return command.run(*context);
}

} // namespace tavrin::app
