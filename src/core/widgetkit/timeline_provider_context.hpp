#pragma once

#include "core/widgetkit/widget_family.hpp"

namespace tavrin {

// What the host tells the provider about the place it asks for.
struct TimelineProviderContext {
    struct DisplaySize {
        double width = 0;
        double height = 0;

        friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
    };

    WidgetFamily family = WidgetFamily::systemSmall;
    DisplaySize displaySize;
    bool isPreview = false; // the gallery or another transient display, not a placed widget

    friend bool operator==(const TimelineProviderContext&,
                           const TimelineProviderContext&) = default;
};

} // namespace tavrin
