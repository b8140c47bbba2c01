#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::cli {

// `timeline [--container DIR] [--now DATE] [--request timeline|snapshot|placeholder]
// [--preview]`: asks the provider as the host would and prints its answer as JSON.
const Command& timelineCommand();

} // namespace tavrin::cli
