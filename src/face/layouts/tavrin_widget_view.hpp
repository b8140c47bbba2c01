#pragma once

#include "core/model/tavrin_widget_entry.hpp"
#include "toolkit/views/environment.hpp"
#include "toolkit/views/view.hpp"

#include <string>

namespace tavrin {

// What the host renders for an entry: the layout of the widget's family for a
// ready snapshot, a message otherwise, on the widget's background, the whole
// widget opening the main application. The family is read from the
// environment, so one value renders in every size.
struct TavrinWidgetView {
    TavrinWidgetEntry entry; // only its state is read

    ui::View body(const ui::Environment& environment) const;
};

// "tavrin://open", parsed once.
const std::string& openAppURL();

} // namespace tavrin
