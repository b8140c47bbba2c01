#pragma once

#include "model/tavrin_widget_entry.hpp"
#include "timeline/tavrin_widget_provider.hpp"
#include "widget/static_configuration.hpp"

#include <string_view>

namespace tavrin {

using TavrinWidgetConfiguration = StaticConfiguration<TavrinWidgetEntry, TavrinWidgetProvider>;

// The one widget: today's habits in three sizes, with no options of its own.
struct TavrinWidget {
    // The toggle intent asks for reloads of this same kind.
    static constexpr std::string_view kind = "TavrinWidget";

    TavrinWidgetConfiguration body() const;
};

} // namespace tavrin
