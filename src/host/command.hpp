#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavrin::host {

// Exit statuses shared by every command.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1; // the command ran and the answer is no
inline constexpr int exitUsage = 2;   // a usage error, or an input that cannot be read

// One subcommand of `tavrin-widget`. `run` gets the arguments after the
// command's name; `--help` is answered from `usage` and `help` before it runs.
struct Command {
    std::string_view name;
    std::string_view usage;   // "check [--container DIR] [FILE]"
    std::string_view summary; // one line for the command list
    std::string_view help;    // what follows the usage line in `--help`
    int (*run)(std::span<const std::string> arguments);
};

} // namespace tavrin::host
