#pragma once

#include "cli/framework/arguments.hpp"
#include "core/foundation/exit_status.hpp"

#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

namespace tavrin::cli {

using tavrin::exitFailure;
using tavrin::exitSuccess;
using tavrin::exitSystemFailure;
using tavrin::exitUsage;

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
