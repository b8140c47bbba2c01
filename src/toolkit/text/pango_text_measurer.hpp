#pragma once

#include "toolkit/text/text_measurer.hpp"

#include <memory>

namespace tavrin::ui {

// Measures with Pango in the real fonts, set as painting into pixels at
// `scale` sets them, so a painter at that scale draws the very settings
// measured. Use it on the thread that made it: its fonts come from that
// thread's font map. Layout asks about the same text several times (its ideal
// size, then its size at a width), and setting a text is most of what a frame
// costs, so each setting is kept for the life of the measurer: make one per
// layout pass.
class PangoTextMeasurer final : public TextMeasurer {
public:
    explicit PangoTextMeasurer(double scale = 1);
    ~PangoTextMeasurer() override;
    PangoTextMeasurer(const PangoTextMeasurer&) = delete;
    PangoTextMeasurer& operator=(const PangoTextMeasurer&) = delete;

    TextMeasurement measure(const TextRequest& request) const override;
    Size measureSymbol(std::string_view glyph, double pointSize) const override;
    std::shared_ptr<const ShapedText> shaped(const TextRequest& request) const override;
    std::shared_ptr<const ShapedText> shapedSymbol(std::string_view glyph,
                                                   double pointSize) const override;

    // How many times a text was set with Pango, which is what shapes it.
    std::size_t textsSet() const;

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace tavrin::ui
