#pragma once

#include "core/model/widget_snapshot.hpp"
#include "core/strings/widget_strings.hpp"

namespace tavrin {

// The built-in day shown where the widget draws without the user's data:
// four habits of different kinds and states and a seven-day strip. It never
// expires. Built afresh on every call, with fresh habit ids; the habit names
// are looked up in `localization`.
WidgetSnapshot sampleSnapshot(
    const WidgetStrings::Localization& localization = WidgetStrings::Localization::current());

} // namespace tavrin
