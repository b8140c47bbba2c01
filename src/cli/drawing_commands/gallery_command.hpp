#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::cli {

// `gallery --out DIR [--scale N]`: what the widget gallery shows, as pictures
// and a page.
const Command& galleryCommand();

} // namespace tavrin::cli
