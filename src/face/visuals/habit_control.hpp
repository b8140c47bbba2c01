#pragma once

#include "core/model/widget_snapshot.hpp"
#include "toolkit/intl/number_format.hpp"
#include "toolkit/views/view.hpp"

#include <cstdint>
#include <string>

namespace tavrin {

// The trailing element of a habit row: a button that runs the toggle intent
// for this habit and day, or, for habits the widget cannot advance, a minutes
// text or a status symbol that a click passes through.
struct HabitControl {
    WidgetHabit habit;
    std::int64_t day = 0; // the day a press applies to: the snapshot's day

    ui::View body(const ui::Environment& environment) const;
};

// What the control shows for a habit, by its kind.
enum class ControlKind {
    check,       // check, and duration without timer: pressable
    count,       // pressable
    minutes,     // duration with timer
    statusSymbol // avoid
};

ControlKind controlKind(const WidgetHabit& habit);

// value ÷ max(target, 1), capped at 1, no lower bound.
double countFraction(const WidgetHabit& habit);

// Below 1000 the plain number; otherwise thousands with one fraction digit
// under 10k and none above, in the locale, then "k": "1.5k", "12k".
std::string compactCount(std::int64_t value,
                         const NumberFormats& numbers = NumberFormats::current());

} // namespace tavrin
