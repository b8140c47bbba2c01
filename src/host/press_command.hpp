#pragma once

#include "host/command.hpp"

namespace tavrin::host {

// `press --habit TEXT --day N [--container DIR]`: runs the toggle intent as a
// press on the widget would, and waits for it.
const Command& pressCommand();

} // namespace tavrin::host
