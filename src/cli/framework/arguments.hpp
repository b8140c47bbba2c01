#pragma once

#include "core/foundation/result.hpp"

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::cli {

// An option a command accepts: a flag, or one that takes a value either as the
// next argument (whatever it looks like, so "--day -5" works) or after "=".
struct OptionSpec {
    std::string_view name; // "--container"
    bool takesValue = false;
};

struct ParsedArguments {
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> flags;
    std::vector<std::string> operands;

    std::optional<std::string> value(std::string_view option) const;
    bool has(std::string_view flag) const { return flags.contains(flag); }
};

struct UsageError {
    std::string message;
};

// Options may come in any order among the operands; "--" ends them. An unknown
// option, a missing value or an option given twice is a usage error.
Result<ParsedArguments, UsageError> parseArguments(std::span<const std::string> arguments,
                                                   std::span<const OptionSpec> options);

// Whether the arguments ask for help ("--help" or "-h" before any "--").
bool asksForHelp(std::span<const std::string> arguments);

} // namespace tavrin::cli
