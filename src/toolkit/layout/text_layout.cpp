/*
 * Fits one text to each size it is offered and remembers the answers. The constructor turns the
 * string and its environment into a PlacedText, from which the measurer takes its drawing
 * settings. measure and place both go through fitFor, so the size answered and the text placed for
 * one proposal come from the same fit.
 */
#include "toolkit/layout/text_layout.hpp"

namespace tavrin::ui {

TextLayout::RememberingMeasurer::RememberingMeasurer(const TextMeasurer& measurer,
                                                     const PlacedText& drawn)
    : m_measurer(measurer)
    , m_alignment(drawn.alignment)
    , m_strikethrough(drawn.strikethrough.active)
{
}

TextRequest TextLayout::RememberingMeasurer::drawn(TextRequest request) const
{
    request.alignment = m_alignment;
    request.strikethrough = m_strikethrough;
    return request;
}

TextMeasurement TextLayout::RememberingMeasurer::measure(const TextRequest& request) const
{
    // The key is the request as asked, before drawn() changes it. That is enough, because drawn()
    // puts the same alignment and strikethrough into every request.
    for (const auto& [asked, measurement] : m_measured) {
        if (asked == request)
            return measurement;
    }
    const auto measurement = m_measurer.measure(drawn(request));
    m_measured.emplace_back(request, measurement);
    return measurement;
}

std::shared_ptr<const ShapedText>
TextLayout::RememberingMeasurer::shaped(const TextRequest& request) const
{
    return m_measurer.shaped(drawn(request));
}

Size TextLayout::RememberingMeasurer::measureSymbol(std::string_view glyph, double pointSize) const
{
    return m_measurer.measureSymbol(glyph, pointSize);
}

namespace {

PlacedText placedText(std::string content, const Environment& environment)
{
    PlacedText text;
    text.content = std::move(content);
    text.font = environment.font;
    text.font.monospacedDigit = environment.font.monospacedDigit || environment.monospacedDigit;
    text.color = environment.foregroundStyle;
    text.strikethrough = environment.strikethrough;
    text.lineLimit = environment.lineLimit;
    text.minimumScaleFactor = environment.minimumScaleFactor;
    text.alignment = environment.multilineTextAlignment;
    return text;
}

} // namespace

// m_text must stay declared before m_measurer, which reads it while being constructed. The
// measurer passed in is held by reference and must outlive this element.
TextLayout::TextLayout(const TextMeasurer& measurer, std::string content,
                       const Environment& environment)
    : m_text(placedText(std::move(content), environment))
    , m_measurer(measurer, m_text)
{
}

// The reference points into m_fits, so it holds only until a later call adds an entry.
const TextFit& TextLayout::fitFor(const ProposedSize& proposal)
{
    for (const auto& [asked, fit] : m_fits) {
        if (asked == proposal)
            return fit;
    }
    // A proposal at least as wide and high as the ideal size sets the text just
    // as the ideal does; most texts are asked about several such proposals.
    if (proposal.width || proposal.height) {
        // The nested call has neither width nor height, so it skips this branch and recurses no
        // further.
        const TextFit ideal = fitFor(ProposedSize::unspecified());
        const bool wideEnough = !proposal.width || *proposal.width >= ideal.size.width;
        // A single line counts as high enough at any height: an ideal of 80 by 20 also serves a
        // proposal of 100 by 10.
        const bool highEnough =
            !proposal.height || *proposal.height >= ideal.size.height || ideal.lineCount == 1;
        if (wideEnough && highEnough && !ideal.truncated && ideal.fontScale == 1) {
            m_fits.emplace_back(proposal, ideal);
            return m_fits.back().second;
        }
    }
    m_fits.emplace_back(proposal, fitText(m_measurer, m_text.content, m_text.font, proposal,
                                          TextLimits{m_text.lineLimit, m_text.minimumScaleFactor}));
    return m_fits.back().second;
}

std::optional<double> TextLayout::leastLength(Axis axis) const
{
    return axis == Axis::horizontal ? std::optional<double>(0) : std::nullopt;
}

Size TextLayout::measure(const ProposedSize& proposal)
{
    return fitFor(proposal).size;
}

PlacedNode TextLayout::place(const Rect& bounds, const ProposedSize& proposal)
{
    PlacedText text = m_text;
    text.fit = fitFor(proposal);
    text.shaped = m_measurer.shaped(shownRequest(text));
    return PlacedNode{std::move(text), bounds, {}, {}, {}, {}};
}

} // namespace tavrin::ui
