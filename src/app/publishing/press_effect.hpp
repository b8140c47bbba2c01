#pragma once

#include "app/store/habit.hpp"

namespace tavrin::app {

// A habit's progress after one widget press, by the widget's own table, so
// that what is stored is exactly what the widget showed with the press parked.
DayProgress progressAfterPress(const Habit& habit, const DayProgress& before);

} // namespace tavrin::app
