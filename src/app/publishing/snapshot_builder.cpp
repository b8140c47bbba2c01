#include "app/publishing/snapshot_builder.hpp"

#include "app/publishing/day_summary.hpp"
#include "app/publishing/widget_habit_row.hpp"

#include <langinfo.h>

namespace tavrin::app {

namespace {

constexpr std::int64_t lastSevenLength = 7;
constexpr std::int64_t weekLength = 7;
// How many days a streak reads from the store at a time.
constexpr std::int64_t streakBatch = 64;

template <class Value> using StoreResult = Result<Value, StoreFailure>;

// The progress of each day from `first` to `last`, open where there is no row.
StoreResult<std::vector<DayProgress>> progressOfDays(const HabitStore& store, const Habit& habit,
                                                     std::int64_t first, std::int64_t last)
{
    auto rows = store.history(habit.id, first, last);
    if (!rows)
        return tl::unexpected(rows.error());
    std::vector<DayProgress> days(static_cast<std::size_t>(last - first + 1));
    for (const auto& row : *rows)
        days[static_cast<std::size_t>(row.day - first)] = row.progress;
    return days;
}

// Finished days only, so that a press today changes nothing the widget
// cannot foresee.
StoreResult<std::int64_t> streakBefore(const HabitStore& store, const Habit& habit,
                                       std::int64_t day)
{
    std::int64_t streak = 0;
    for (std::int64_t last = day - 1; last >= habit.createdDay; last -= streakBatch) {
        const std::int64_t first = std::max(habit.createdDay, last - streakBatch + 1);
        auto days = progressOfDays(store, habit, first, last);
        if (!days)
            return tl::unexpected(days.error());
        for (std::int64_t each = last; each >= first; --each) {
            const auto& progress = (*days)[static_cast<std::size_t>(each - first)];
            switch (streakStep(historyWord(habit, each, progress))) {
            case StreakStep::extends:
                ++streak;
                break;
            case StreakStep::passes:
                break;
            case StreakStep::ends:
                return streak;
            }
        }
    }
    return streak;
}

// The first character of a possibly multibyte UTF-8 text.
std::string firstCharacter(std::string_view text)
{
    if (text.empty())
        return {};
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return std::string(text.substr(0, length));
}

} // namespace

WeekdayInitials localWeekdayInitials()
{
    // ABDAY_1 is Sunday.
    constexpr std::array abbreviations{ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5,
                                       ABDAY_6, ABDAY_7, ABDAY_1};
    WeekdayInitials initials;
    for (std::size_t weekday = 0; weekday < initials.size(); ++weekday)
        initials[weekday] = firstCharacter(nl_langinfo(abbreviations[weekday]));
    return initials;
}

StoreResult<WidgetSnapshot> buildSnapshot(const HabitStore& store, const DayClock& clock,
                                          std::int64_t day, const WeekdayInitials& initials)
{
    auto habits = store.habits(ArchivedHabits::excluded);
    if (!habits)
        return tl::unexpected(habits.error());

    WidgetSnapshot snapshot;
    snapshot.day = day;
    snapshot.validUntil = clock.startOf(day + 1);
    const std::int64_t firstOfWeek = day - weekLength + 1;
    for (std::int64_t each = firstOfWeek; each <= day; ++each) {
        snapshot.week.push_back({.day = each, .isToday = each == day});
        snapshot.weekdayInitials.push_back(initials[static_cast<std::size_t>(weekdayOf(each))]);
    }

    const std::int64_t firstRead = std::min(firstOfWeek, day - lastSevenLength);
    for (const auto& habit : *habits) {
        auto days = progressOfDays(store, habit, firstRead, day);
        if (!days)
            return tl::unexpected(days.error());
        auto progressOn = [&](std::int64_t each) -> const DayProgress& {
            return (*days)[static_cast<std::size_t>(each - firstRead)];
        };
        for (auto& column : snapshot.week) {
            column.due += countsTowardsDue(habit, column.day) ? 1 : 0;
            column.done += countsAsDone(habit, column.day, progressOn(column.day)) ? 1 : 0;
        }
        if (!isDueOn(habit, day))
            continue;
        auto streak = streakBefore(store, habit, day);
        if (!streak)
            return tl::unexpected(streak.error());
        WidgetHabit row = widgetHabitRow(habit, progressOn(day));
        row.streak = *streak;
        for (std::int64_t each = day - lastSevenLength; each < day; ++each)
            row.lastSeven.push_back(historyWord(habit, each, progressOn(each)));
        snapshot.habits.push_back(std::move(row));
    }
    snapshot.done = snapshot.week.back().done;
    snapshot.due = snapshot.week.back().due;
    return snapshot;
}

} // namespace tavrin::app
