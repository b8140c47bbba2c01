/*
 * Picks the view for an entry from its state and the environment's family, then wraps it for the
 * host. The body resolves the current locale once and hands it down before the background and the
 * link are put around the result, so that texts and numbers below share one lookup.
 */
#include "face/layouts/tavrin_widget_view.hpp"

#include "core/palette/palette.hpp"
#include "face/layouts/large_widget_view.hpp"
#include "face/layouts/medium_widget_view.hpp"
#include "face/layouts/small_widget_view.hpp"
#include "face/layouts/widget_message_view.hpp"
#include "face/visuals/widget_locale.hpp"

#include <memory>

namespace tavrin {

namespace {

ui::View layoutFor(WidgetFamily family, const WidgetSnapshot& snapshot)
{
    switch (family) {
    case WidgetFamily::systemMedium:
        return MediumWidgetView{snapshot};
    case WidgetFamily::systemLarge:
        return LargeWidgetView{snapshot};
    // Small ends here together with families that have no layout of their own, such as extra
    // large, so those still draw something.
    default:
        return SmallWidgetView{snapshot};
    }
}

ui::View content(WidgetFamily family, const TavrinWidgetState& state)
{
    if (const WidgetSnapshot* snapshot = state.snapshot())
        return layoutFor(family, *snapshot);
    // Reached only without a snapshot. Waiting is asked first, so the stale message covers
    // whatever other reason there is for having none.
    if (state.isWaitingForApp())
        return WidgetMessageView{"widget.empty.title"};
    return WidgetMessageView{"widget.stale.title"};
}

} // namespace

const std::string& openAppURL()
{
    // A function-local static: made once, safely, by whichever thread comes first.
    static const std::string url = "tavrin://open";
    return url;
}

ui::View TavrinWidgetView::body(const ui::Environment& environment) const
{
    const WidgetFamily family = environment.widgetFamily;
    return withWidgetLocale(content(family, entry.state),
                            std::make_shared<const WidgetLocale>(WidgetLocale::current()))
        .containerBackground(ui::ContainerBackgroundPlacement::widget, ui::Alignment::center,
                             Palette::background())
        .widgetURL(openAppURL());
}

} // namespace tavrin
