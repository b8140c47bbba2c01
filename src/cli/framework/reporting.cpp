#include "cli/framework/reporting.hpp"

#include "core/foundation/lossless_text.hpp"

#include <cstdio>
#include <fmt/format.h>

namespace tavrin::cli {

void reportError(const Command& command, std::string_view message)
{
    // A message may quote a file's name or an argument: one line, whatever it holds.
    fmt::print(stderr, "tavrin-widget {}: {}\n", command.name, withControlsEscaped(message));
}

int reportUsageError(const Command& command, std::string_view message)
{
    reportError(command, message);
    fmt::print(stderr, "Usage: tavrin-widget {}\n", command.usage);
    return exitUsage;
}

void printHelp(const Command& command)
{
    fmt::print("Usage: tavrin-widget {}\n\n{}", command.usage, command.help);
}

} // namespace tavrin::cli
