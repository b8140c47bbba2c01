/*
 * Lays out a view tree at a fixed widget size. The views become elements, the root element is
 * asked for its size under an exact proposal, and it is then placed in the centre of the widget.
 * The shorter overloads fill in the family's size, a Pango measurer and an otherwise default
 * environment.
 */
#include "platform/ui/layout.hpp"

#include "platform/ui/element_tree.hpp"
#include "platform/ui/frame_layout.hpp"
#include "platform/ui/pango_text_measurer.hpp"

namespace tavrin::ui {

Size widgetSize(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemSmall:
        return {170, 170};
    case WidgetFamily::systemMedium:
        return {364, 170};
    case WidgetFamily::systemLarge:
        return {364, 382};
    case WidgetFamily::systemExtraLarge:
        return {764, 382};
    case WidgetFamily::accessoryCircular:
        return {72, 72};
    case WidgetFamily::accessoryRectangular:
        return {160, 72};
    case WidgetFamily::accessoryInline:
        return {240, 26};
    }
    // Reached just for a value outside the enumeration.
    return {170, 170};
}

LayoutResult layout(const View& root, Size size, const Environment& environment,
                    const TextMeasurer& measurer)
{
    WidgetValues values;
    auto element = makeElement(root, environment, measurer, values);
    const auto proposal = ProposedSize::exactly(size);
    const Size taken = element->sizeThatFits(proposal);
    // Placing gets the proposal used for sizing, so that both work from the same answers. Content
    // of 100 by 50 in a 170 by 170 widget starts at (35, 60).
    auto placed = element->place(aligned({0, 0, size.width, size.height}, taken, Alignment::center),
                                 proposal);
    return {environment.widgetFamily, size, std::move(placed), values.containerBackground,
            values.widgetURL};
}

LayoutResult layout(const View& root, WidgetFamily family)
{
    return layout(root, family, widgetSize(family));
}

LayoutResult layout(const View& root, WidgetFamily family, Size size)
{
    const PangoTextMeasurer measurer;
    Environment environment;
    environment.widgetFamily = family;
    return layout(root, size, environment, measurer);
}

} // namespace tavrin::ui
