#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::cli {

// `reload [--kind K]`: asks every running widget host on the session bus to
// request new timelines of a kind.
const Command& reloadCommand();

} // namespace tavrin::cli
