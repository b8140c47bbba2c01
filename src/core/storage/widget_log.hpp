#pragma once

#include "core/foundation/logger.hpp"

namespace tavrin {

// The widget's log: subsystem the main application's bundle identifier,
// category "widget". Created once, on first use.
const Logger& widgetLog();

} // namespace tavrin
