/*
 * Checks an import document before it is used, by sending its habits through the same parsers the
 * command line uses. checkImport takes the habits in document order and returns the first refusal,
 * written as a path into the document. Within a habit, its own fields and days come first, then
 * clashes with earlier habits in the document, then clashes with names already held. Nothing is
 * changed along the way.
 */
#include "app/commands/import_checks.hpp"

#include "app/commands/command_context.hpp"
#include "app/commands/habit_fields.hpp"
#include "app/commands/habit_lookup.hpp"

#include <fmt/format.h>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace tavrin::app {

namespace {

// The document's key for each option a field's refusal names.
const std::map<std::string_view, std::string_view>& keyOfOption()
{
    // Holds only the fields checkFields can be refused for. A new check there that reports another
    // option needs an entry here, or the option's own name ends up in the path.
    static const std::map<std::string_view, std::string_view> keys{
        {"name", "name"},   {"--icon", "icon"},     {"--color", "colorIndex"},
        {"--unit", "unit"}, {"--target", "target"}, {"--timer", "usesTimer"},
    };
    return keys;
}

// For index 2 and the field "--color" the path reads $.habits[2].colorIndex. The index counts from
// 0.
std::string refusal(std::size_t index, const FieldError& error)
{
    const auto key = keyOfOption().find(error.field);
    return fmt::format("$.habits[{}].{}: {}", index,
                       key == keyOfOption().end() ? std::string_view(error.field) : key->second,
                       error.reason);
}

// Drops the value and keeps the error, so that results of different types fit in one array.
template <class Value> Result<void, FieldError> firstRefusal(const Result<Value, FieldError>& read)
{
    if (!read)
        return tl::unexpected(read.error());
    return {};
}

Result<void, std::string> checkFields(std::size_t index, const Habit& habit)
{
    // Numbers are written out as text so that the option parsers' ranges apply: a target of 0
    // becomes "0" and is refused. All checks run, and their order decides which refusal is
    // reported, with the rules across fields last.
    const Result<void, FieldError> checks[] = {
        firstRefusal(parseName(habit.name)),
        firstRefusal(parseIcon(habit.icon)),
        firstRefusal(parseColorIndex(fmt::format("{}", habit.colorIndex))),
        firstRefusal(parseTarget(fmt::format("{}", habit.target))),
        firstRefusal(parseUnit(habit.unit)),
        checkHabit(habit),
    };
    for (const auto& check : checks)
        if (!check)
            return tl::unexpected(refusal(index, check.error()));
    // parseWeekdays cannot yield an empty set, but a document can, so it is tested separately.
    if (habit.weekdays == 0)
        return tl::unexpected(fmt::format("$.habits[{}].weekdays: no weekday is named", index));
    if (!isNameableDay(habit.createdDay))
        return tl::unexpected(
            fmt::format("$.habits[{}].createdDay: day {} lies outside the years 1000 to 9999",
                        index, habit.createdDay));
    return {};
}

Result<void, std::string> checkDays(std::size_t index, const ExportedHabit& exported)
{
    for (std::size_t entry = 0; entry < exported.days.size(); ++entry) {
        const DayRecord& record = exported.days[entry];
        const auto place = fmt::format("$.habits[{}].days[{}]", index, entry);
        if (!isNameableDay(record.day))
            return tl::unexpected(fmt::format("{}.day: day {} lies outside the years 1000 to 9999",
                                              place, record.day));
        // Zero passes: a day may be recorded without any progress.
        if (record.progress.value < 0)
            return tl::unexpected(
                fmt::format("{}.value: {} is below 0", place, record.progress.value));
    }
    return {};
}

} // namespace

Result<void, std::string> checkImport(const StoreExport& document, std::span<const Habit> held)
{
    std::set<UUID> ids;
    std::map<std::string, std::size_t> names; // each name seen, with its index
    for (std::size_t index = 0; index < document.habits.size(); ++index) {
        const ExportedHabit& exported = document.habits[index];
        const Habit& habit = exported.habit;
        if (auto fields = checkFields(index, habit); !fields)
            return fields;
        if (auto checked = checkDays(index, exported); !checked)
            return checked;
        if (exported.timerStartedAt && !habit.usesTimer)
            return tl::unexpected(fmt::format(
                "$.habits[{}].timerStartedAt: a timer runs only for a habit that uses one", index));
        // insert reports false in `second` when an earlier habit already brought this id.
        if (!ids.insert(habit.id).second)
            return tl::unexpected(fmt::format("$.habits[{}].id: {} is given to two habits", index,
                                              habit.id.uuidString()));
        // The map's own lookup tells upper from lower case, so each earlier name is compared with
        // sameName, which finds "Run" and "RUN" equal.
        for (const auto& [other, otherIndex] : names)
            if (sameName(other, habit.name))
                return tl::unexpected(
                    fmt::format("$.habits[{}].name: \"{}\" is the name of $.habits[{}] too", index,
                                habit.name, otherIndex));
        names.emplace(habit.name, index);
        // A held habit with the same id counts as the same habit, so it does not block its own
        // name.
        for (const auto& mine : held)
            if (mine.id != habit.id && sameName(mine.name, habit.name))
                return tl::unexpected(
                    fmt::format("$.habits[{}].name: the store has another habit called \"{}\"",
                                index, mine.name));
    }
    return {};
}

} // namespace tavrin::app
