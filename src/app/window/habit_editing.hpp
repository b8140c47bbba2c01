#pragma once

#include "app/store/habit_store.hpp"
#include "core/foundation/date.hpp"
#include "core/foundation/file_manager.hpp"
#include "core/foundation/result.hpp"
#include "core/model/widget_snapshot.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrin::app {

// Why a change was not made: one line naming the field or the file, and the
// reason, as the window shows it.
struct EditingFailure {
    std::string message;
};

// A habit as the window lists it: the habit and how far it is today.
struct HabitRow {
    Habit habit;
    bool dueToday = false;
    DayProgress today;

    friend bool operator==(const HabitRow&, const HabitRow&) = default;
};

// What the habit form holds, as typed; checked by the same rules as `tavrin add`.
struct HabitDraft {
    std::string name;
    WidgetHabit::Kind kind = WidgetHabit::Kind::check;
    std::string target = "1";
    std::string unit;
    std::string icon;
    std::int64_t colorIndex = 0;
    bool usesTimer = false;
    WeekdaySet weekdays = everyWeekday;
};

enum class MoveDirection { up, down };

// The window's changes to the store. Each change is stored, then published to
// the widget with the parked presses applied, so the widget shows it at once.
class HabitEditing {
public:
    // `clockOffset` is added to the real time: a clock for tests (--now).
    [[nodiscard]] static Result<HabitEditing, EditingFailure>
    open(FileManager fileManager, std::chrono::microseconds clockOffset = {});

    const FileManager& fileManager() const { return m_fileManager; }

    // The day number of today, which begins at the store's hour.
    [[nodiscard]] Result<std::int64_t, EditingFailure> today() const;
    // The habits not archived, in their order, with today's progress.
    [[nodiscard]] Result<std::vector<HabitRow>, EditingFailure> rows();
    // The draft of a new habit: the defaults `tavrin add` uses.
    [[nodiscard]] Result<HabitDraft, EditingFailure> newDraft();
    static HabitDraft draftOf(const Habit& habit);

    [[nodiscard]] Result<Habit, EditingFailure> add(const HabitDraft& draft);
    [[nodiscard]] Result<void, EditingFailure> edit(const UUID& id, const HabitDraft& draft);
    [[nodiscard]] Result<void, EditingFailure> move(const UUID& id, MoveDirection direction);
    [[nodiscard]] Result<void, EditingFailure> archive(const UUID& id);
    // Today's progress after what a press in the widget does.
    [[nodiscard]] Result<void, EditingFailure> press(const UUID& id);
    // Applies the parked presses and publishes the day.
    [[nodiscard]] Result<void, EditingFailure> publish();

private:
    HabitEditing(HabitStore store, FileManager fileManager, std::chrono::microseconds clockOffset)
        : m_store(std::move(store))
        , m_fileManager(std::move(fileManager))
        , m_clockOffset(clockOffset)
    {
    }

    Date now() const { return currentDate() + m_clockOffset; }
    [[nodiscard]] Result<Habit, EditingFailure> existing(const UUID& id) const;
    // Reads the habit, makes the change and publishes: a change to one habit.
    [[nodiscard]] Result<void, EditingFailure>
    changeHabit(const UUID& id, const std::function<Result<void, EditingFailure>(Habit&)>& change);
    [[nodiscard]] Result<void, EditingFailure> apply(Habit& habit, const HabitDraft& draft,
                                                     const std::vector<Habit>& others) const;

    HabitStore m_store;
    FileManager m_fileManager;
    std::chrono::microseconds m_clockOffset;
};

} // namespace tavrin::app
