#pragma once

#include "cli/framework/command.hpp"

#include <string_view>

namespace tavrin::cli {

// Prints "tavrin-widget NAME: MESSAGE" to stderr.
void reportError(const Command& command, std::string_view message);

// Prints "tavrin-widget NAME: MESSAGE" and the usage line to stderr; returns
// the usage status.
int reportUsageError(const Command& command, std::string_view message);

void printHelp(const Command& command);

} // namespace tavrin::cli
