#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::cli {

// `publish [--container DIR] FILE|-`: for the main application, checks a
// snapshot with the widget's decoder, places it in the container atomically
// and asks the widget to reload.
const Command& publishCommand();

} // namespace tavrin::cli
