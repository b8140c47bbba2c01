#pragma once

#include "core/model/widget_snapshot.hpp"
#include "toolkit/views/view.hpp"

#include <cstddef>

namespace tavrin {

// The medium widget: the day's ring and summary in a narrow left column, up
// to four habit rows with their controls on the right.
struct MediumWidgetView {
    WidgetSnapshot snapshot;

    static constexpr std::size_t shownHabits = 4;

    ui::View body(const ui::Environment& environment) const;
};

} // namespace tavrin
