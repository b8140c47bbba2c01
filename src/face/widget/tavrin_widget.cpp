/*
 * Puts together what the host needs to know of the widget, from its provider to its view.
 */
#include "face/widget/tavrin_widget.hpp"

#include "core/timeline/widget_kind.hpp"
#include "face/layouts/tavrin_widget_view.hpp"

namespace tavrin {

TavrinWidgetConfiguration TavrinWidget::body() const
{
    // Each step returns a changed copy, so the chain's last result is what counts. Naming three
    // families replaces the default list of four.
    return TavrinWidgetConfiguration(
               std::string(widgetKind), TavrinWidgetProvider(),
               [](const TavrinWidgetEntry& entry) { return ui::View(TavrinWidgetView{entry}); })
        .configurationDisplayName({"widget.display_name"})
        .description({"widget.description"})
        .supportedFamilies(
            {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge})
        .contentMarginsDisabled();
}

} // namespace tavrin
