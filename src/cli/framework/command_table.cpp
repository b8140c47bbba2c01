/*
 * Holds the fixed list that ties each command name to its help summary and to the program that
 * runs it, and looks names up in it. The dispatcher uses the lookup to decide between running a
 * command in this process and handing it to another program. The table is constant and lives as
 * long as the program, so spans and pointers into it stay valid.
 */
#include "cli/framework/command_table.hpp"

#include <algorithm>

namespace tavrin::cli {

namespace {

// A new command is one file with its `Command`, one line here, and one line in
// its program's main.
constexpr CommandListing listings[] = {
    {"check", "Decode a snapshot file and say why the widget would not show it", Program::headless},
    {"timeline", "Print the entry the widget would show now, as JSON", Program::headless},
    {"press", "Press a habit's control: park the press and ask the widget to reload",
     Program::headless},
    {"reload", "Ask every running widget host to request a new timeline", Program::headless},
    {"publish", "Place a checked snapshot in the shared container (for the main application)",
     Program::headless},
    {"pending", "List the parked presses, or remove applied ones (for the main application)",
     Program::headless},
    {"sync", "Publish a snapshot and remove the presses it includes, as one step",
     Program::headless},
    {"render", "Draw the widget to an image file", Program::drawing},
    {"inspect", "Print the laid-out view tree of the widget as JSON", Program::drawing},
    {"gallery", "Write the widget gallery's previews", Program::drawing},
    {"host", "Show the widget on the desktop", Program::desktopHost},
};

} // namespace

std::span<const CommandListing> commandTable()
{
    return listings;
}

// The name must match exactly, case included. Null means no such command, and callers must test
// for it.
const CommandListing* findListing(std::string_view name)
{
    auto found = std::ranges::find(listings, name, &CommandListing::name);
    return found == std::end(listings) ? nullptr : found;
}

} // namespace tavrin::cli
