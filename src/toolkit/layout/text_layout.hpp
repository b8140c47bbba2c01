#pragma once

#include "toolkit/layout/layout_element.hpp"
#include "toolkit/text/text_fitting.hpp"
#include "toolkit/text/text_measurer.hpp"
#include "toolkit/views/environment.hpp"

#include <string>
#include <utility>
#include <vector>

namespace tavrin::ui {

// A text in the environment's font, fitted to each proposal (see fitText).
class TextLayout final : public LayoutElement {
public:
    TextLayout(const TextMeasurer& measurer, std::string content, const Environment& environment);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    // No width: a text never answers wider than it is offered.
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    // Proposals that differ only in height mostly set the text the same way;
    // each way is measured once, and set as it is drawn.
    class RememberingMeasurer final : public TextMeasurer {
    public:
        RememberingMeasurer(const TextMeasurer& measurer, const PlacedText& drawn);

        TextMeasurement measure(const TextRequest& request) const override;
        Size measureSymbol(std::string_view glyph, double pointSize) const override;
        std::shared_ptr<const ShapedText> shaped(const TextRequest& request) const override;

    private:
        TextRequest drawn(TextRequest request) const;

        const TextMeasurer& m_measurer;
        TextAlignment m_alignment;
        bool m_strikethrough;
        mutable std::vector<std::pair<TextRequest, TextMeasurement>> m_measured;
    };

    const TextFit& fitFor(const ProposedSize& proposal);

    PlacedText m_text;
    RememberingMeasurer m_measurer;
    std::vector<std::pair<ProposedSize, TextFit>> m_fits;
};

} // namespace tavrin::ui
