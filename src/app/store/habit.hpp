#pragma once

#include "core/foundation/uuid.hpp"
#include "core/model/widget_snapshot.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin::app {

// The weekdays a habit is due, bit 0 for Monday up to bit 6 for Sunday.
using WeekdaySet = std::uint8_t;
inline constexpr WeekdaySet everyWeekday = 0b111'1111;
inline constexpr int daysInWeek = 7;
// The weekdays as the command line and the export name them, Monday first.
inline constexpr std::array<std::string_view, daysInWeek> weekdayNames{"mon", "tue", "wed", "thu",
                                                                       "fri", "sat", "sun"};

struct Habit {
    UUID id;
    std::string name;
    std::string icon; // "sf:<symbol>" or "emoji:<text>", as the widget draws it
    std::int64_t colorIndex = 0;
    WidgetHabit::Kind kind = WidgetHabit::Kind::check;
    std::int64_t target = 1; // 1 for a check; times for a count; minutes for a duration
    std::string unit;
    bool usesTimer = false;
    WeekdaySet weekdays = everyWeekday;
    std::int64_t position = 0; // the order habits are listed and published in
    bool archived = false;
    std::int64_t createdDay = 0; // days before it count as "none" in the history

    friend bool operator==(const Habit&, const Habit&) = default;
};

// A habit's progress on one day. A day without a row is open with value 0.
struct DayProgress {
    std::int64_t value = 0;
    WidgetHabit::State state = WidgetHabit::State::open;

    friend bool operator==(const DayProgress&, const DayProgress&) = default;
};

// Monday 0 … Sunday 6 of a day number (day 0, 1970-01-01, was a Thursday).
int weekdayOf(std::int64_t day);

bool isDueOn(const Habit& habit, std::int64_t day);

} // namespace tavrin::app
