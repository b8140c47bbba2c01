#pragma once

#include "toolkit/text/text_measurer.hpp"

namespace tavrin::ui {

// A measurer with round numbers, so that layout tests can state exact frames:
// every character (code point) is `characterWidth` × the font size wide, a line
// is `lineHeight` × the font size high, lines break at every line break and wrap at spaces (a word
// wider than the line is cut between characters), and the ellipsis is one character.
class FixedTextMeasurer final : public TextMeasurer {
public:
    explicit FixedTextMeasurer(double characterWidth = 0.5, double lineHeight = 1.25);

    TextMeasurement measure(const TextRequest& request) const override;
    // A square of the point size.
    Size measureSymbol(std::string_view glyph, double pointSize) const override;

private:
    double m_characterWidth;
    double m_lineHeight;
};

} // namespace tavrin::ui
