#pragma once

#include "toolkit/views/view.hpp"

#include <string>

namespace tavrin {

// A short message under the checklist symbol, centred in the widget; shown
// while there is no usable snapshot.
struct WidgetMessageView {
    std::string key; // the message's localisation key

    ui::View body(const ui::Environment& environment) const;
};

} // namespace tavrin
