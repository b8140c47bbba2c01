#pragma once

#include "toolkit/views/font.hpp"

namespace tavrin::testing {

// The face of a habit's name, which most text tests set.
inline const ui::Font bodyFont = ui::Font::system(12, ui::Font::Weight::medium);

} // namespace tavrin::testing
