#pragma once

#include "core/foundation/color.hpp"
#include "core/model/widget_snapshot.hpp"
#include "core/strings/widget_strings.hpp"
#include "toolkit/views/view.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin {

// The large widget: a header with the day's ring, a week strip of small
// rings, a divider, up to six habit rows with their recent history as dots,
// and a line counting the habits left out.
struct LargeWidgetView {
    WidgetSnapshot snapshot;

    static constexpr std::size_t shownHabits = 6;

    ui::View body(const ui::Environment& environment) const;
};

// The dot for one history word of a habit; "none" is invisible but keeps its
// place. Words are compared exactly.
Color historyDotColor(std::string_view word, std::int64_t colorIndex);

// The week ring's share: done ÷ due capped at 1 (not below), 0 when nothing is due.
double weekColumnFraction(const WidgetDay& day);

// The weekday initial at the column's position, matched by position only;
// empty when the initials run short.
std::string weekColumnLabel(const WidgetSnapshot& snapshot, std::size_t position);

// What a screen reader says of a week column beyond its initial: how many
// habits were done of those due, and whether it is today.
std::string weekColumnDescription(
    const WidgetDay& day,
    const WidgetStrings::Localization& localization = WidgetStrings::Localization::current());

} // namespace tavrin
