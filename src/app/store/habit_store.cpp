/*
 * Keeps habits, their daily progress, timers, applied presses and settings in SQLite. The usual
 * path is to prepare SQL on the shared connection, bind from index 1, then run it or step through
 * its rows; a failure on the way goes straight back to the caller. Habit rows share one column
 * order for reading and writing, and progress rows go through one visiting loop that serves both
 * lists and backward walks. Opening migrates the schema before a store exists, so the other
 * methods can count on their tables.
 */
#include "app/store/habit_store.hpp"

#include "app/store/day_clock.hpp"
#include "app/store/schema.hpp"

#include <fmt/format.h>

namespace tavrin::app {

namespace {

// The order is shared: habitFromRow() reads these as columns 0 to 11 and bindHabit() fills them as
// parameters 1 to 12. A column added or moved here must change in both, and in the placeholders of
// add() and update().
constexpr std::string_view habitColumns =
    "id, name, icon, color_index, kind, target, unit, uses_timer, weekdays, position, archived, "
    "created_day";
constexpr std::string_view dayStartHourKey = "dayStartHour";

template <class Value> using StoreResult = Result<Value, StoreFailure>;

StoreResult<Habit> habitFromRow(const Statement& row, const Database& database)
{
    Habit habit;
    auto id = UUID::parse(row.text(0));
    auto kind = kindFromString(row.text(4));
    if (!id || !kind)
        return tl::unexpected(
            database.failure(fmt::format("habit \"{}\" has a damaged id or kind", row.text(0))));
    habit.id = *id;
    habit.name = row.text(1);
    habit.icon = row.text(2);
    habit.colorIndex = row.integer(3);
    habit.kind = *kind;
    habit.target = row.integer(5);
    habit.unit = row.text(6);
    habit.usesTimer = row.integer(7) != 0;
    // Bits above Sunday's are dropped: a stored 255 becomes 255 & 127 = 127, every weekday.
    habit.weekdays = static_cast<WeekdaySet>(row.integer(8) & everyWeekday);
    habit.position = row.integer(9);
    habit.archived = row.integer(10) != 0;
    habit.createdDay = row.integer(11);
    return habit;
}

// Parameter 1 is the id: the first inserted value in add(), the WHERE key in update(). Both flags
// become 0 or 1, the values their CHECK constraints accept.
Statement& bindHabit(Statement& statement, const Habit& habit)
{
    return statement.bind(1, habit.id.uuidString())
        .bind(2, habit.name)
        .bind(3, habit.icon)
        .bind(4, habit.colorIndex)
        .bind(5, toString(habit.kind))
        .bind(6, habit.target)
        .bind(7, habit.unit)
        .bind(8, std::int64_t{habit.usesTimer})
        .bind(9, std::int64_t{habit.weekdays})
        .bind(10, habit.position)
        .bind(11, std::int64_t{habit.archived})
        .bind(12, habit.createdDay);
}

// Collects rows until step() reports the end; no rows give an empty list. One damaged row fails
// the whole read, so a caller never gets a partial list.
StoreResult<std::vector<Habit>> readHabits(const Database& database, Statement& query)
{
    std::vector<Habit> habits;
    for (;;) {
        auto row = query.step();
        if (!row)
            return tl::unexpected(row.error());
        if (!*row)
            return habits;
        auto habit = habitFromRow(query, database);
        if (!habit)
            return tl::unexpected(habit.error());
        habits.push_back(std::move(*habit));
    }
}

// Gives 0 when there is no row, which dayStartHour() needs for an hour never set. The counts and
// the maximum give one row even over an empty table.
StoreResult<std::int64_t> singleInteger(Statement& query)
{
    auto row = query.step();
    if (!row)
        return tl::unexpected(row.error());
    const std::int64_t value = *row ? query.integer(0) : 0;
    // The queries passed in give at most one row, so this second step reaches the end. A SELECT
    // left standing on a row would keep its read transaction open until it is reset.
    if (*row)
        (void)query.step();
    return value;
}

} // namespace

StoreResult<HabitStore> HabitStore::open(const std::filesystem::path& file)
{
    auto database = Database::open(file);
    if (!database)
        return tl::unexpected(database.error());
    // Runs before the store is built, so a file that can't be migrated gives a failure and its
    // connection closes with `database`.
    if (auto migrated = migrateToLatest(*database); !migrated)
        return tl::unexpected(migrated.error());
    return HabitStore{std::move(*database)};
}

StoreResult<std::vector<Habit>> HabitStore::habits(ArchivedHabits which) const
{
    // rowid breaks ties between equal positions, which update() can create because it writes
    // whatever position it is given.
    auto query = m_database.prepare(
        fmt::format("SELECT {} FROM habits {} ORDER BY position, rowid", habitColumns,
                    which == ArchivedHabits::excluded ? "WHERE archived = 0" : ""));
    if (!query)
        return tl::unexpected(query.error());
    return readHabits(m_database, *query);
}

StoreResult<std::optional<Habit>> HabitStore::habit(const UUID& id) const
{
    auto query =
        m_database.prepare(fmt::format("SELECT {} FROM habits WHERE id = ?", habitColumns));
    if (!query)
        return tl::unexpected(query.error());
    query->bind(1, id.uuidString());
    auto found = readHabits(m_database, *query);
    if (!found)
        return tl::unexpected(found.error());
    if (found->empty())
        return std::optional<Habit>{};
    return std::optional<Habit>{std::move(found->front())};
}

StoreResult<Habit> HabitStore::add(Habit habit)
{
    // Archived habits count too, so a new habit comes after them as well. Positions 0, 1 and 4
    // give 5; an empty table has a NULL maximum, which coalesce turns into 0.
    auto last = m_database.prepare("SELECT coalesce(max(position) + 1, 0) FROM habits");
    if (!last)
        return tl::unexpected(last.error());
    auto position = singleInteger(*last);
    if (!position)
        return tl::unexpected(position.error());
    habit.position = *position;
    auto insert = m_database.prepare(fmt::format(
        "INSERT INTO habits ({}) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", habitColumns));
    if (!insert)
        return tl::unexpected(insert.error());
    if (auto inserted = bindHabit(*insert, habit).run(); !inserted)
        return tl::unexpected(inserted.error());
    return habit;
}

StoreResult<void> HabitStore::update(const Habit& habit)
{
    // Numbered placeholders let bindHabit() serve here too, although the id comes last in the
    // text. Every column but the id is overwritten, so a caller changing one field must pass the
    // others as they are stored.
    auto statement = m_database.prepare(
        "UPDATE habits SET name = ?2, icon = ?3, color_index = ?4, kind = ?5, target = ?6, "
        "unit = ?7, uses_timer = ?8, weekdays = ?9, position = ?10, archived = ?11, "
        "created_day = ?12 WHERE id = ?1");
    if (!statement)
        return tl::unexpected(statement.error());
    return bindHabit(*statement, habit).run();
}

StoreResult<void> HabitStore::remove(const UUID& id)
{
    // Progress and timer rows go by ON DELETE CASCADE, which SQLite applies only while foreign
    // keys are enforced on the connection. removeAllHabits() depends on the same.
    auto statement = m_database.prepare("DELETE FROM habits WHERE id = ?");
    if (!statement)
        return tl::unexpected(statement.error());
    return statement->bind(1, id.uuidString()).run();
}

StoreResult<DayProgress> HabitStore::progress(const UUID& id, std::int64_t day) const
{
    auto rows = history(id, day, day);
    if (!rows)
        return tl::unexpected(rows.error());
    return rows->empty() ? DayProgress{} : rows->front().progress;
}

StoreResult<void> HabitStore::setProgress(const UUID& id, std::int64_t day,
                                          const DayProgress& progress)
{
    // Blank needs both value 0 and state open, which is what progress() answers for a missing row.
    // A done day with value 0 still gets a row.
    const bool blank = progress == DayProgress{};
    auto statement = m_database.prepare(
        blank ? "DELETE FROM progress WHERE habit_id = ?1 AND day = ?2"
              : "INSERT INTO progress (habit_id, day, value, state) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (habit_id, day) DO UPDATE SET value = ?3, state = ?4");
    if (!statement)
        return tl::unexpected(statement.error());
    statement->bind(1, id.uuidString()).bind(2, day);
    // The DELETE has only parameters 1 and 2, so binding 3 and 4 to it would be out of range.
    if (!blank)
        statement->bind(3, progress.value).bind(4, toString(progress.state));
    return statement->run();
}

namespace {

// Steps through rows of (day, value, state) until `visit` answers false.
StoreResult<void> visitRecords(const Database& database, Statement& query, const UUID& id,
                               const std::function<bool(const DayRecord&)>& visit)
{
    // Running out of rows and being stopped by `visit` both return success; a caller that must
    // tell them apart has to note it in `visit`.
    for (;;) {
        auto row = query.step();
        if (!row)
            return tl::unexpected(row.error());
        if (!*row)
            return {};
        // A damaged state ends the walk with a failure, but the rows before it have already been
        // handed to `visit`.
        auto state = stateFromString(query.text(2));
        if (!state)
            return tl::unexpected(
                database.failure(fmt::format("progress of {} on day {} has a damaged state",
                                             id.uuidString(), query.integer(0))));
        if (!visit({query.integer(0), {query.integer(1), *state}}))
            return {};
    }
}

} // namespace

StoreResult<std::vector<DayRecord>> HabitStore::history(const UUID& id, std::int64_t first,
                                                        std::int64_t last) const
{
    auto query = m_database.prepare("SELECT day, value, state FROM progress "
                                    "WHERE habit_id = ? AND day BETWEEN ? AND ? ORDER BY day");
    if (!query)
        return tl::unexpected(query.error());
    query->bind(1, id.uuidString()).bind(2, first).bind(3, last);
    std::vector<DayRecord> records;
    auto visited = visitRecords(m_database, *query, id, [&](const DayRecord& record) {
        records.push_back(record);
        return true;
    });
    if (!visited)
        return tl::unexpected(visited.error());
    return records;
}

StoreResult<void>
HabitStore::walkHistoryBackwards(const UUID& id, std::int64_t day,
                                 const std::function<bool(const DayRecord&)>& visit) const
{
    // `day` itself is left out: with rows on days 7, 9 and 10, starting at 10 visits 9 and then 7.
    auto query = m_database.prepare("SELECT day, value, state FROM progress "
                                    "WHERE habit_id = ? AND day < ? ORDER BY day DESC");
    if (!query)
        return tl::unexpected(query.error());
    query->bind(1, id.uuidString()).bind(2, day);
    return visitRecords(m_database, *query, id, visit);
}

StoreResult<std::int64_t> HabitStore::historyLength(const UUID& id) const
{
    auto query = m_database.prepare("SELECT count(*) FROM progress WHERE habit_id = ?");
    if (!query)
        return tl::unexpected(query.error());
    query->bind(1, id.uuidString());
    return singleInteger(*query);
}

StoreResult<bool> HabitStore::isPressApplied(const UUID& pressID) const
{
    // The id is the table's primary key, so the count is 0 or 1. Ids compare as text, so they must
    // be stored and looked up in the same form.
    auto query = m_database.prepare("SELECT count(*) FROM applied_presses WHERE id = ?");
    if (!query)
        return tl::unexpected(query.error());
    query->bind(1, pressID.uuidString());
    auto count = singleInteger(*query);
    if (!count)
        return tl::unexpected(count.error());
    return *count > 0;
}

StoreResult<void> HabitStore::markPressApplied(const UUID& pressID)
{
    auto statement = m_database.prepare("INSERT OR IGNORE INTO applied_presses (id) VALUES (?)");
    if (!statement)
        return tl::unexpected(statement.error());
    return statement->bind(1, pressID.uuidString()).run();
}

StoreResult<void> HabitStore::forgetAppliedPresses(std::span<const UUID> pressIDs)
{
    auto statement = m_database.prepare("DELETE FROM applied_presses WHERE id = ?");
    if (!statement)
        return tl::unexpected(statement.error());
    // One statement serves every id, so run() must leave it ready to bind again. The first failure
    // ends the loop; ids deleted before it stay deleted unless the caller's Transaction rolls
    // back.
    for (const auto& id : pressIDs)
        if (auto forgotten = statement->bind(1, id.uuidString()).run(); !forgotten)
            return forgotten;
    return {};
}

StoreResult<std::optional<Date>> HabitStore::timerStart(const UUID& id) const
{
    auto query = m_database.prepare("SELECT started_at FROM timers WHERE habit_id = ?");
    if (!query)
        return tl::unexpected(query.error());
    query->bind(1, id.uuidString());
    // Stepped here rather than through singleInteger(), which would turn a missing row into 0, a
    // timer started at 1970-01-01.
    auto row = query->step();
    if (!row)
        return tl::unexpected(row.error());
    if (!*row)
        return std::optional<Date>{};
    return std::optional<Date>{Date{std::chrono::microseconds{query->integer(0)}}};
}

StoreResult<void> HabitStore::startTimer(const UUID& id, Date startedAt)
{
    auto statement = m_database.prepare("INSERT INTO timers (habit_id, started_at) VALUES (?1, ?2) "
                                        "ON CONFLICT (habit_id) DO UPDATE SET started_at = ?2");
    if (!statement)
        return tl::unexpected(statement.error());
    // The raw tick count is stored and timerStart() reads it as microseconds, so Date must tick in
    // microseconds.
    return statement->bind(1, id.uuidString())
        .bind(2, std::int64_t{startedAt.time_since_epoch().count()})
        .run();
}

StoreResult<void> HabitStore::stopTimer(const UUID& id)
{
    auto statement = m_database.prepare("DELETE FROM timers WHERE habit_id = ?");
    if (!statement)
        return tl::unexpected(statement.error());
    return statement->bind(1, id.uuidString()).run();
}

StoreResult<void> HabitStore::removeAllHabits()
{
    return m_database.execute("DELETE FROM habits");
}

StoreResult<int> HabitStore::dayStartHour() const
{
    auto query = m_database.prepare("SELECT value FROM settings WHERE key = ?");
    if (!query)
        return tl::unexpected(query.error());
    query->bind(1, dayStartHourKey);
    auto hour = singleInteger(*query);
    if (!hour)
        return tl::unexpected(hour.error());
    // The settings column accepts any value, so the range is applied on reading: a stored 24 gives
    // 0, midnight.
    return *hour >= 0 && *hour <= latestDayStartHour ? static_cast<int>(*hour) : 0;
}

StoreResult<void> HabitStore::setDayStartHour(int hour)
{
    auto statement = m_database.prepare("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                        "ON CONFLICT (key) DO UPDATE SET value = ?2");
    if (!statement)
        return tl::unexpected(statement.error());
    return statement->bind(1, dayStartHourKey).bind(2, std::int64_t{hour}).run();
}

} // namespace tavrin::app
