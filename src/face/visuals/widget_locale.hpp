#pragma once

#include "core/strings/widget_strings.hpp"
#include "toolkit/intl/number_format.hpp"
#include "toolkit/views/environment.hpp"
#include "toolkit/views/view.hpp"

#include <memory>

namespace tavrin {

// The widget's language for one frame: the catalogue its texts come from and
// the formatters of its numbers. Looking the catalogue up and making an ICU
// formatter cost more than anything else a view does, so the widget's root
// resolves them once a frame and hands them down through the environment.
struct WidgetLocale {
    WidgetStrings::Localization strings;
    NumberFormats numbers;

    // The running bundle's catalogue and the process's locale, looked up afresh.
    static WidgetLocale current();
};

struct WidgetLocaleKey {
    using Value = WidgetLocale;
};

// The locale handed down to the views below; where none was, as for a view
// laid out alone, the current one, looked up afresh.
std::shared_ptr<const WidgetLocale> widgetLocale(const ui::Environment& environment);

// `content` with `locale` handed down to every view in it.
ui::View withWidgetLocale(const ui::View& content, std::shared_ptr<const WidgetLocale> locale);

} // namespace tavrin
