#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::cli {

// `inspect --family F [--appearance A] [--size WxH] [--container DIR]
// [--now DATE] [--request R] [--preview]`: the laid-out view tree of what the
// host would show, as JSON.
const Command& inspectCommand();

} // namespace tavrin::cli
