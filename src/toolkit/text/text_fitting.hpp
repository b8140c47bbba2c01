#pragma once

#include "toolkit/text/text_measurer.hpp"
#include "toolkit/views/font.hpp"
#include "toolkit/views/proposed_size.hpp"

#include <optional>
#include <string_view>

namespace tavrin::ui {

// How a text was set for a proposal; the painter sets it again the same way.
struct TextFit {
    Size size;
    std::optional<double> wrapWidth = std::nullopt;
    int maxLines = 0;
    // The factor the font was shrunk by, 1 when it was not.
    double fontScale = 1;
    int lineCount = 0;
    bool truncated = false;

    friend bool operator==(const TextFit&, const TextFit&) = default;
};

struct TextLimits {
    std::optional<int> lineLimit = std::nullopt;
    double minimumScaleFactor = 1;

    friend bool operator==(const TextLimits&, const TextLimits&) = default;
};

// Fits a text to a proposal: one line when the width is unspecified or
// unbounded, else wrapped at the width; no more lines than its limit or the
// proposed height allows (at least one); shrunk down to the minimum scale
// factor before it is cut or a word is broken; then cut with a trailing
// ellipsis. It answers the width it uses, at most the proposal.
TextFit fitText(const TextMeasurer& measurer, std::string_view text, const Font& font,
                const ProposedSize& proposal, const TextLimits& limits);

} // namespace tavrin::ui
