#pragma once

#include "core/model/widget_snapshot.hpp"
#include "toolkit/views/view.hpp"

#include <cstddef>

namespace tavrin {

// The line under a widget's habit rows counting the habits its `shown` rows
// leave out, "+N more"; nothing when every habit has its row.
ui::View moreHabitsLine(const WidgetSnapshot& snapshot, std::size_t shown);

} // namespace tavrin
