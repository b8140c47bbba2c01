#pragma once

#include "cli/framework/arguments.hpp"

namespace tavrin::cli {

// Where the commands that write pictures (render, gallery) write them.
inline constexpr OptionSpec outOption{"--out", true};

} // namespace tavrin::cli
