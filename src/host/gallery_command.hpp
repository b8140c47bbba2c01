#pragma once

#include "host/command.hpp"

namespace tavrin::host {

// `gallery --out DIR [--scale N]`: what the widget gallery shows, as pictures
// and a page.
const Command& galleryCommand();

} // namespace tavrin::host
