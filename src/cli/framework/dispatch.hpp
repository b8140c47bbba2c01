#pragma once

#include "cli/framework/command.hpp"
#include "cli/framework/command_table.hpp"

#include <filesystem>
#include <span>
#include <string>

namespace tavrin::cli {

// Runs "COMMAND [ARGUMENTS]": a command of this program from `commands`, or,
// for one that another program of the bundle runs, that program in place of
// this process with the same arguments.
int dispatch(Program self, std::span<const Command* const> commands,
             std::span<const std::string> arguments);

// Where the running bundle holds the program.
std::filesystem::path programPath(Program program);

// Answers `--help`, parses the arguments against the command's options and
// checks its operands, then runs it.
int runCommand(const Command& command, std::span<const std::string> arguments);

} // namespace tavrin::cli
