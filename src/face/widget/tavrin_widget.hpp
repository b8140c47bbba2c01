#pragma once

#include "core/model/tavrin_widget_entry.hpp"
#include "core/timeline/tavrin_widget_provider.hpp"
#include "face/widget/static_configuration.hpp"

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
