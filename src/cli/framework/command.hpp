#pragma once

#include "cli/framework/arguments.hpp"

#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

namespace tavrin::cli {

// Exit statuses shared by every command.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;       // the command ran and the answer is no
inline constexpr int exitUsage = 2;         // a usage error, or an input that cannot be read
inline constexpr int exitSystemFailure = 3; // the system failed the command

inline constexpr std::size_t anyNumberOfOperands = std::numeric_limits<std::size_t>::max();

// One subcommand of `tavrin-widget`, run by the program its listing names.
// `--help` is answered from `usage` and `help`, and the arguments are parsed
// against `options`, before `run` is called; more operands than `maxOperands`
// are a usage error.
struct Command {
    std::string_view name;
    std::string_view usage; // "check [--container DIR] [FILE]"
    std::string_view help;  // what follows the usage line in `--help`
    std::span<const OptionSpec> options;
    std::size_t maxOperands = 0;
    int (*run)(const ParsedArguments& arguments) = nullptr;
};

} // namespace tavrin::cli
