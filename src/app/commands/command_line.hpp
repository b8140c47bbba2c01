#pragma once

#include "core/foundation/exit_status.hpp"
#include "core/foundation/result.hpp"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::app {

// An option of a command: a flag, or one taking a value as the next argument
// or after "=".
struct OptionSpec {
    std::string_view name;      // "--kind"
    std::string_view valueName; // "KIND"; empty for a flag
    std::string_view help;
};

struct CommandArguments {
    std::map<std::string, std::string, std::less<>> values; // flags hold ""
    std::vector<std::string> operands;

    std::optional<std::string> value(std::string_view option) const;
    bool has(std::string_view option) const { return values.contains(option); }
};

struct UsageError {
    std::string message;
};

struct CommandContext;

// One subcommand of `tavrin`.
struct AppCommand {
    std::string_view name;
    std::string_view operands; // "HABIT"
    std::string_view summary;
    std::string help; // the paragraphs after the usage line
    std::span<const OptionSpec> options;
    std::size_t minOperands = 0;
    std::size_t maxOperands = 0;
    int (*run)(CommandContext& context) = nullptr;
};

// Options may come among the operands; "--" ends them. An unknown option, a
// missing value, an option given twice or a wrong number of operands is a
// usage error naming it.
Result<CommandArguments, UsageError> parseCommandArguments(const AppCommand& command,
                                                           std::span<const std::string> arguments);

// The `--help` text: usage, help, the options (with the shared ones) and the
// exit statuses.
std::string commandHelp(const AppCommand& command);

// The options every command takes.
std::span<const OptionSpec> sharedOptions();

} // namespace tavrin::app
