#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::cli {

// `render --family F [--appearance A] [--scale N] [--format png|svg] --out FILE
// [--size WxH] [--container DIR] [--now DATE] [--request R] [--preview]`: what
// the host would show, as a picture.
const Command& renderCommand();

} // namespace tavrin::cli
