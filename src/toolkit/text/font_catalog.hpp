#pragma once

#include "toolkit/views/font.hpp"

#include <string>

namespace tavrin::ui {

// The font families text and symbols are set in, as fontconfig found them.
struct FontCatalog {
    // Pango family lists, tried in order; fontconfig's fallback (the emoji
    // face among it) sets what none of them has.
    std::string system;
    std::string rounded;
    // Empty when the symbol face is missing: symbols are then not drawn.
    std::string symbols;
};

// Looked up once per process; each face that is not installed is reported on
// stderr once and replaced: the rounded face by the system face, the others by
// whatever fontconfig offers.
const FontCatalog& fontCatalog();

// The family list for a font's design.
const std::string& familyList(const FontCatalog& catalog, Font::Design design);

} // namespace tavrin::ui
