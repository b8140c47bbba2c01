#pragma once

#include "core/model/tavrin_widget_entry.hpp"
#include "core/timeline/tavrin_widget_provider.hpp"
#include "face/widget/static_configuration.hpp"

namespace tavrin {

using TavrinWidgetConfiguration = StaticConfiguration<TavrinWidgetEntry, TavrinWidgetProvider>;

// The one widget: today's habits in three sizes, with no options of its own.
// It is registered under `widgetKind`, the kind the toggle intent reloads.
struct TavrinWidget {
    TavrinWidgetConfiguration body() const;
};

} // namespace tavrin
