/*
 * Spells font weights and designs as words; the results point at string literals, so they stay
 * valid for the whole run.
 */
#include "toolkit/views/font.hpp"

namespace tavrin::ui {

std::string_view toString(Font::Weight weight)
{
    switch (weight) {
    case Font::Weight::light:
        return "light";
    case Font::Weight::regular:
        return "regular";
    case Font::Weight::medium:
        return "medium";
    case Font::Weight::semibold:
        return "semibold";
    case Font::Weight::bold:
        return "bold";
    case Font::Weight::heavy:
        return "heavy";
    }
    // Matches numericWeight, which also treats a value outside the enumerators as regular.
    return "regular";
}

std::string_view toString(Font::Design design)
{
    return design == Font::Design::rounded ? "rounded" : "default";
}

} // namespace tavrin::ui
