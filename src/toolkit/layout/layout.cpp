/*
 * Runs the whole layout pass: builds the element tree from the view, sizes its root for the full
 * size, then places it with that same proposal. The tree and the measurer made here last only for
 * the call; what outlives it is the placed nodes and the gathered widget values.
 */
#include "toolkit/layout/layout.hpp"

#include "toolkit/layout/element_tree.hpp"
#include "toolkit/layout/frame_layout.hpp"
#include "toolkit/text/pango_text_measurer.hpp"

namespace tavrin::ui {

LayoutResult layout(const View& root, Size size, const Environment& environment,
                    const TextMeasurer& measurer)
{
    WidgetValues values;
    // Fills values while building, so they are read only afterwards.
    auto element = makeElement(root, environment, measurer, values);
    const auto proposal = ProposedSize::exactly(size);
    const Size taken = element->sizeThatFits(proposal);
    auto placed = element->place(aligned({0, 0, size.width, size.height}, taken, Alignment::center),
                                 proposal);
    return {environment.widgetFamily, size, std::move(placed), values.containerBackground,
            values.widgetURL};
}

LayoutResult layout(const View& root, WidgetFamily family, Size size, double drawingScale)
{
    const PangoTextMeasurer measurer(drawingScale);
    Environment environment;
    environment.widgetFamily = family;
    return layout(root, size, environment, measurer);
}

} // namespace tavrin::ui
