/*
 * Builds the snapshot the widget shows for one day: the week's totals and a row for each habit due
 * on the day, with its streak and its last seven days. buildSnapshot loads a short window of each
 * habit's history with progressOfDays and fills the totals and history words from it. Streaks can
 * reach further back, so streakBefore walks the older rows itself and feeds a StreakCounter. Both
 * turn days without a row into open ones.
 */
#include "app/publishing/snapshot_builder.hpp"

#include "app/publishing/day_summary.hpp"
#include "app/publishing/widget_habit_row.hpp"

#include <langinfo.h>

namespace tavrin::app {

namespace {

// The last seven are the finished days before the snapshot's day, while the week ends with that
// day itself.
constexpr std::int64_t lastSevenLength = 7;
constexpr std::int64_t weekLength = 7;

template <class Value> using StoreResult = Result<Value, StoreFailure>;

// The progress of each day from `first` to `last`, open where there is no row.
StoreResult<std::vector<DayProgress>> progressOfDays(const HabitStore& store, const Habit& habit,
                                                     std::int64_t first, std::int64_t last)
{
    auto rows = store.history(habit.id, first, last);
    if (!rows)
        return tl::unexpected(rows.error());
    // One slot for each day, both ends included, so `first` must not lie after `last`. With
    // `first` 100, the row of day 103 goes to slot 3.
    std::vector<DayProgress> days(static_cast<std::size_t>(last - first + 1));
    for (const auto& row : *rows)
        days[static_cast<std::size_t>(row.day - first)] = row.progress;
    return days;
}

// Counts a streak back over finished days, one day at a time.
class StreakCounter {
public:
    explicit StreakCounter(const Habit& habit)
        : m_habit(habit)
    {
    }

    // Whether the streak goes on past `day`.
    bool count(std::int64_t day, const DayProgress& progress)
    {
        // The word decides, not the state: an open day extends the streak of an avoid habit but
        // ends that of a check that was due.
        switch (streakStep(historyWord(m_habit, day, progress))) {
        case StreakStep::extends:
            ++m_streak;
            return true;
        case StreakStep::passes:
            return true;
        case StreakStep::ends:
            return false;
        }
        return false;
    }

    // Days from `latest` down to `earliest` without a row: open ones.
    bool countOpenDays(std::int64_t latest, std::int64_t earliest)
    {
        // Both ends are included. When `latest` lies before `earliest`, as between rows of
        // neighbouring days, nothing is counted and the streak goes on.
        for (std::int64_t each = latest; each >= earliest; --each)
            if (!count(each, DayProgress{}))
                return false;
        return true;
    }

    std::int64_t streak() const { return m_streak; }

private:
    // Only a reference, so the habit has to outlive the counter.
    const Habit& m_habit;
    std::int64_t m_streak = 0;
};

// Finished days only, so that a press today changes nothing the widget
// cannot foresee. Reads rows only as far back as the streak goes.
StoreResult<std::int64_t> streakBefore(const HabitStore& store, const Habit& habit,
                                       std::int64_t day)
{
    StreakCounter counter(habit);
    // The newest day not yet counted. The walk relies on rows that come newest first.
    std::int64_t nextDay = day - 1;
    bool goesOn = true;
    auto walked = store.walkHistoryBackwards(habit.id, day, [&](const DayRecord& record) {
        // Rows from before the habit was added do not count. Stopping here leaves goesOn true, so
        // the days down to createdDay are still counted below.
        if (record.day < habit.createdDay)
            return false;
        // Counts the gap above the row first, then the row. For an avoid habit due daily, with
        // `day` 20 and a slip on day 15, days 19 to 16 add 4, then the slip ends the streak at 4.
        goesOn = counter.countOpenDays(nextDay, record.day + 1) &&
                 counter.count(record.day, record.progress);
        nextDay = record.day - 1;
        return goesOn;
    });
    if (!walked)
        return tl::unexpected(walked.error());
    // The open days older than the last row. An avoid habit due daily, added on day 10 and without
    // rows, gets its streak of 10 on day 20 from here alone.
    if (goesOn)
        counter.countOpenDays(nextDay, habit.createdDay);
    return counter.streak();
}

// The first character of a possibly multibyte UTF-8 text.
std::string firstCharacter(std::string_view text)
{
    if (text.empty())
        return {};
    std::size_t length = 1;
    // In UTF-8, each byte after a character's first has the top bits 10, so "é" gives two bytes
    // and "M" one.
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return std::string(text.substr(0, length));
}

} // namespace

// The initials run from Monday to Sunday, in the language of the process's current locale; without
// a setlocale call, that is the plain C locale.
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
    // Named so that it lives until the function returns and covers all the reads below; a
    // temporary would end on this line.
    const auto together = store.database().readTogether();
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

    // The two windows start one day apart: for day 20 the week begins at 14 and the last seven at
    // 13, so days 13 to 20 are read.
    const std::int64_t firstRead = std::min(firstOfWeek, day - lastSevenLength);
    for (const auto& habit : *habits) {
        auto days = progressOfDays(store, habit, firstRead, day);
        if (!days)
            return tl::unexpected(days.error());
        auto progressOn = [&](std::int64_t each) -> const DayProgress& {
            return (*days)[static_cast<std::size_t>(each - firstRead)];
        };
        // Stands before the test for today, because a habit that is not due today may still count
        // on other days of the week.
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
        // Oldest day first, ending with yesterday; the day itself is not finished and has no word
        // yet.
        for (std::int64_t each = day - lastSevenLength; each < day; ++each)
            row.lastSeven.push_back(historyWord(habit, each, progressOn(each)));
        snapshot.habits.push_back(std::move(row));
    }
    // The week's last column is the day itself, so the day's totals cannot differ from what the
    // week shows.
    snapshot.done = snapshot.week.back().done;
    snapshot.due = snapshot.week.back().due;
    return snapshot;
}

} // namespace tavrin::app
