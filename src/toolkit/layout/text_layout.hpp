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

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    // Proposals that differ only in height mostly set the text the same way;
    // each way is measured once.
    class RememberingMeasurer final : public TextMeasurer {
    public:
        explicit RememberingMeasurer(const TextMeasurer& measurer);

        TextMeasurement measure(const TextRequest& request) const override;
        Size measureSymbol(std::string_view glyph, double pointSize) const override;

    private:
        const TextMeasurer& m_measurer;
        mutable std::vector<std::pair<TextRequest, TextMeasurement>> m_measured;
    };

    const TextFit& fitFor(const ProposedSize& proposal);

    RememberingMeasurer m_measurer;
    PlacedText m_text;
    std::vector<std::pair<ProposedSize, TextFit>> m_fits;
};

} // namespace tavrin::ui
