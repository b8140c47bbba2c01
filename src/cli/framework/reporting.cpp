#include "cli/framework/reporting.hpp"

#include <cstdio>
#include <fmt/format.h>

namespace tavrin::cli {

void reportError(const Command& command, std::string_view message)
{
    fmt::print(stderr, "tavrin-widget {}: {}\n", command.name, message);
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
