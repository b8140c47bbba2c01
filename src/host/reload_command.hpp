#pragma once

#include "host/command.hpp"

namespace tavrin::host {

// `reload [--kind K]`: asks every running widget host on the session bus to
// request new timelines of a kind.
const Command& reloadCommand();

} // namespace tavrin::host
