#pragma once

#include "toolkit/views/alignment.hpp"
#include "toolkit/views/font.hpp"
#include "toolkit/views/geometry.hpp"

#include <memory>
#include <optional>
#include <string_view>

namespace tavrin::ui {

class ShapedText;

// One way of setting a text: the font at the size it is drawn, the width it
// wraps at, and how many lines it may take.
struct TextRequest {
    std::string_view text;
    Font font;
    // Unset: each paragraph on one line.
    std::optional<double> wrapWidth = std::nullopt;
    // 0: as many as needed; otherwise lines past it are dropped and the last
    // one kept ends in an ellipsis.
    int maxLines = 0;
    // How it is drawn, fixed before it is set so that drawing the setting
    // does not set it again; neither changes its size.
    TextAlignment alignment = TextAlignment::leading;
    bool strikethrough = false;

    friend bool operator==(const TextRequest&, const TextRequest&) = default;
};

struct TextMeasurement {
    // The widest line and the height of the lines set.
    Size size;
    int lineCount = 0;
    // Some of the text was cut and replaced by an ellipsis.
    bool truncated = false;
    // A word too long for a line was broken between two of its characters.
    bool wordBroken = false;

    friend bool operator==(const TextMeasurement&, const TextMeasurement&) = default;
};

// Sets text and symbols without drawing them, so layout can size them.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    virtual TextMeasurement measure(const TextRequest& request) const = 0;
    // The box of a symbol glyph of the symbol font at `pointSize`.
    virtual Size measureSymbol(std::string_view glyph, double pointSize) const = 0;

    // The setting a painter can draw as it is, where this measurer sets texts
    // the way they are drawn; null otherwise. Asking for one that was not
    // measured sets it.
    virtual std::shared_ptr<const ShapedText> shaped(const TextRequest&) const { return nullptr; }
    virtual std::shared_ptr<const ShapedText> shapedSymbol(std::string_view, double) const
    {
        return nullptr;
    }
};

} // namespace tavrin::ui
