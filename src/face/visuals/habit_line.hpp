#pragma once

#include "core/model/widget_snapshot.hpp"
#include "toolkit/views/view.hpp"

#include <cstdint>

namespace tavrin {

// One row of a habit list: glyph, name, and the control at the trailing end.
struct HabitLine {
    WidgetHabit habit;
    std::int64_t day = 0; // handed to the control unchanged

    ui::View body() const;
};

} // namespace tavrin
