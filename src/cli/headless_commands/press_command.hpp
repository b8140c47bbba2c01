#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::cli {

// `press --habit TEXT --day N [--container DIR]`: runs the toggle intent as a
// press on the widget would, and waits for it.
const Command& pressCommand();

} // namespace tavrin::cli
