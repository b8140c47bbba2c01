#pragma once

#include "host/command.hpp"

namespace tavrin::host {

// `check [--container DIR] [FILE]`: decodes a snapshot file as the widget does
// and says exactly why it would not be shown.
const Command& checkCommand();

} // namespace tavrin::host
