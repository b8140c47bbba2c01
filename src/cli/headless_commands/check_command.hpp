#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::cli {

// `check [--container DIR] [FILE]`: decodes a snapshot file as the widget does
// and says exactly why it would not be shown.
const Command& checkCommand();

} // namespace tavrin::cli
