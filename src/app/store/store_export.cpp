/*
 * Turns the store's habits into JSON text and back, and merges such a document into a store. An
 * export runs exportStore and then encodeStoreExport; an import runs decodeStoreExport and then
 * mergeExportedHabits, with StoreExport as the value between them. While decoding, the nested read
 * functions share one JsonReader, which keeps the reason for a refusal, so they return only an
 * empty optional. No transaction is begun here: the merge writes habit by habit and stops at the
 * first store failure.
 */
#include "app/store/store_export.hpp"

#include "app/store/day_clock.hpp"
#include "core/model/json_reading.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace tavrin::app {

namespace {

using Element = JsonReader::Element;
using ordered_json = nlohmann::ordered_json;

// The two ends of the day number's type, so a history read between them leaves out no day.
constexpr std::int64_t everyDayFirst = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t everyDayLast = std::numeric_limits<std::int64_t>::max();
// Wide enough to take any export pretty-printed, narrow enough to read.
constexpr int exportIndent = 2;

// The keys come out in the order written here, since ordered_json keeps insertion order. The
// position is not written: the habit's place in the list stands for it, and readDocument restores
// it from there.
ordered_json toJson(const ExportedHabit& exported)
{
    const Habit& habit = exported.habit;
    // Begun as an array rather than a default value, so that a habit with no weekdays is written
    // as [] and not as null. The same holds for the days below.
    auto weekdays = ordered_json::array();
    // Bit n of the set stands for weekdayNames[n]: a set of 5 (binary 101) gives the names at 0
    // and 2. The shift binds tighter than the &.
    for (int day = 0; day < daysInWeek; ++day)
        if (habit.weekdays >> day & 1)
            weekdays.push_back(weekdayNames[static_cast<std::size_t>(day)]);
    auto dayObjects = ordered_json::array();
    for (const auto& record : exported.days)
        dayObjects.push_back({{"day", record.day},
                              {"value", record.progress.value},
                              {"state", toString(record.progress.state)}});
    // A timer that is not running is written as an explicit null, not left out, and readTimer
    // takes that null back.
    return {{"id", habit.id.uuidString()},
            {"name", habit.name},
            {"icon", habit.icon},
            {"colorIndex", habit.colorIndex},
            {"kind", toString(habit.kind)},
            {"target", habit.target},
            {"unit", habit.unit},
            {"usesTimer", habit.usesTimer},
            {"weekdays", std::move(weekdays)},
            {"archived", habit.archived},
            {"createdDay", habit.createdDay},
            {"timerStartedAt", exported.timerStartedAt
                                   ? ordered_json(formatInternetDate(*exported.timerStartedAt))
                                   : ordered_json(nullptr)},
            {"days", std::move(dayObjects)}};
}

// The reverse of the loop in toJson: each name sets the bit of its index in weekdayNames. An empty
// list gives 0, which is not refused here.
std::optional<WeekdaySet> readWeekdays(JsonReader& reader, Element element, const JsonPath& path)
{
    auto names = reader.list<std::string>(element, path, &JsonReader::text);
    if (!names)
        return std::nullopt;
    WeekdaySet weekdays = 0;
    for (std::size_t index = 0; index < names->size(); ++index) {
        const auto found = std::ranges::find(weekdayNames, (*names)[index]);
        if (found == weekdayNames.end()) {
            // The path names the element within the list, so the message points at the one wrong
            // name and not at the whole list.
            reader.fail(path.element(index),
                        fmt::format("{} is not one of {}", tavrin::quoted((*names)[index]),
                                    fmt::join(weekdayNames, ", ")));
            return std::nullopt;
        }
        // Names at 0 and 2 give 1 | 4 = 5. A name listed twice sets the same bit again and changes
        // nothing.
        weekdays |= static_cast<WeekdaySet>(1 << (found - weekdayNames.begin()));
    }
    return weekdays;
}

// Reads one entry of a habit's "days" list. The && chain stops at the first key that cannot be
// read, so the remaining keys are not looked at.
std::optional<DayRecord> readDay(JsonReader& reader, Element element, const JsonPath& path)
{
    auto object = reader.object(element, path);
    if (!object)
        return std::nullopt;
    // Gives oneOf the call shape reader.field expects, a value and its path, while supplying the
    // parser and the list of choices.
    auto state = [&](Element value, const JsonPath& at) {
        return reader.oneOf(value, at, &stateFromString, stateChoices);
    };
    DayRecord record;
    if (reader.field(*object, path, "day", record.day, &JsonReader::integer) &&
        reader.field(*object, path, "value", record.progress.value, &JsonReader::integer) &&
        reader.field(*object, path, "state", record.progress.state, state))
        return record;
    return std::nullopt;
}

// A date-time, or null for a timer that is not running.
std::optional<std::optional<Date>> readTimer(JsonReader& reader, Element element,
                                             const JsonPath& path)
{
    // The two optionals mean different things: an empty outer one is a refusal, an empty inner one
    // is a timer that is not running. Null must be caught before reader.date, which is for an
    // actual date-time.
    if (element.is_null())
        return std::optional<Date>{};
    auto date = reader.date(element, path);
    if (!date)
        return std::nullopt;
    return std::optional<Date>{*date};
}

// Reads the list, refuses a day that occurs twice, and returns the records by ascending day,
// whatever order the document had.
std::optional<std::vector<DayRecord>> readDays(JsonReader& reader, Element element,
                                               const JsonPath& path)
{
    auto records = reader.list<DayRecord>(
        element, path, [&](Element item, const JsonPath& at) { return readDay(reader, item, at); });
    if (!records)
        return std::nullopt;
    // Done before the sort, while an index still is the record's place in the document: for days
    // 12, 10, 12 the failure names index 2. After sorting, the path could point at another record.
    std::set<std::int64_t> seen;
    for (std::size_t index = 0; index < records->size(); ++index)
        if (!seen.insert((*records)[index].day).second) {
            reader.fail(path.element(index),
                        fmt::format("day {} is listed twice", (*records)[index].day));
            return std::nullopt;
        }
    // No two days are equal by now, so the order is fully determined.
    std::ranges::sort(*records, {}, &DayRecord::day);
    return records;
}

// Reads one habit with its days and timer. The position is left for readDocument, which knows the
// habit's place in the list.
std::optional<ExportedHabit> readHabit(JsonReader& reader, Element element, const JsonPath& path)
{
    auto object = reader.object(element, path);
    if (!object)
        return std::nullopt;
    // These four lambdas adapt the readers that need more than a value and a path to the form
    // reader.field calls.
    auto kind = [&](Element value, const JsonPath& at) {
        return reader.oneOf(value, at, &kindFromString, kindChoices);
    };
    auto weekdays = [&](Element value, const JsonPath& at) {
        return readWeekdays(reader, value, at);
    };
    auto timer = [&](Element value, const JsonPath& at) { return readTimer(reader, value, at); };
    auto dayList = [&](Element value, const JsonPath& at) { return readDays(reader, value, at); };
    ExportedHabit exported;
    Habit& habit = exported.habit;
    // Every key is required, and reading stops at the first that fails. A key added to toJson
    // needs its line here as well, or it is lost on the way back.
    bool complete =
        reader.field(*object, path, "id", habit.id, &JsonReader::uuid) &&
        reader.field(*object, path, "name", habit.name, &JsonReader::text) &&
        reader.field(*object, path, "icon", habit.icon, &JsonReader::text) &&
        reader.field(*object, path, "colorIndex", habit.colorIndex, &JsonReader::integer) &&
        reader.field(*object, path, "kind", habit.kind, kind) &&
        reader.field(*object, path, "target", habit.target, &JsonReader::integer) &&
        reader.field(*object, path, "unit", habit.unit, &JsonReader::text) &&
        reader.field(*object, path, "usesTimer", habit.usesTimer, &JsonReader::boolean) &&
        reader.field(*object, path, "weekdays", habit.weekdays, weekdays) &&
        reader.field(*object, path, "archived", habit.archived, &JsonReader::boolean) &&
        reader.field(*object, path, "createdDay", habit.createdDay, &JsonReader::integer) &&
        reader.field(*object, path, "timerStartedAt", exported.timerStartedAt, timer) &&
        reader.field(*object, path, "days", exported.days, dayList);
    if (!complete)
        return std::nullopt;
    return exported;
}

// Checks what kind of document it is before reading its contents, then reads the hour and the
// habits and numbers the habits by their place.
std::optional<StoreExport> readDocument(JsonReader& reader, Element element, const JsonPath& path)
{
    auto object = reader.object(element, path);
    if (!object)
        return std::nullopt;
    std::string format;
    std::int64_t version = 0;
    std::int64_t hour = 0;
    // Format and version are read and judged before anything else, so a foreign or later document
    // is refused for that reason and not for some key it lacks or shapes differently.
    if (!reader.field(*object, path, "format", format, &JsonReader::text) ||
        !reader.field(*object, path, "version", version, &JsonReader::integer))
        return std::nullopt;
    if (format != storeExportFormat) {
        reader.fail(path.member("format"), fmt::format("{} is not {}", tavrin::quoted(format),
                                                       tavrin::quoted(storeExportFormat)));
        return std::nullopt;
    }
    // Both ends are refused: with storeExportVersion at 1, version 0 and version 2 fail and only 1
    // is read.
    if (version < 1 || version > storeExportVersion) {
        reader.fail(path.member("version"),
                    fmt::format("version {} is not one this tavrin reads (1 to {})", version,
                                storeExportVersion));
        return std::nullopt;
    }
    auto habits = [&](Element value, const JsonPath& at) {
        return reader.list<ExportedHabit>(value, at, [&](Element item, const JsonPath& itemPath) {
            return readHabit(reader, item, itemPath);
        });
    };
    StoreExport document;
    if (!reader.field(*object, path, "dayStartHour", hour, &JsonReader::integer) ||
        !reader.field(*object, path, "habits", document.habits, habits))
        return std::nullopt;
    // The hour is read as 64 bits and checked before it is narrowed to int, so a huge number is
    // refused rather than cut down to one that looks valid.
    if (hour < 0 || hour > latestDayStartHour) {
        reader.fail(path.member("dayStartHour"),
                    fmt::format("{} is not a whole hour from 0 to {}", hour, latestDayStartHour));
        return std::nullopt;
    }
    document.dayStartHour = static_cast<int>(hour);
    // The list order is the habits' order, so the third habit gets position 2. exportStore numbers
    // them the same way, which lets an exported document compare equal after a round trip.
    for (std::size_t index = 0; index < document.habits.size(); ++index)
        document.habits[index].habit.position = static_cast<std::int64_t>(index);
    return document;
}

// Adds only the days the store lacks; a day it already has keeps its progress even where the
// document says otherwise. A failure midway leaves the earlier days written, for the caller's
// transaction to undo.
Result<void, StoreFailure> addDays(HabitStore& store, const ExportedHabit& exported)
{
    auto held = store.history(exported.habit.id, everyDayFirst, everyDayLast);
    if (!held)
        return tl::unexpected(held.error());
    std::set<std::int64_t> heldDays;
    for (const auto& record : *held)
        heldDays.insert(record.day);
    // With days 10 and 11 held and 11 and 12 in the document, only 12 is written.
    for (const auto& record : exported.days)
        if (!heldDays.contains(record.day))
            if (auto stored = store.setProgress(exported.habit.id, record.day, record.progress);
                !stored)
                return stored;
    return {};
}

} // namespace

std::string encodeStoreExport(const StoreExport& document)
{
    auto habits = ordered_json::array();
    for (const auto& habit : document.habits)
        habits.push_back(toJson(habit));
    const ordered_json root{{"format", storeExportFormat},
                            {"version", storeExportVersion},
                            {"dayStartHour", document.dayStartHour},
                            {"habits", std::move(habits)}};
    // Text from the store is valid UTF-8 by its checks; replace rather than
    // throw should a damaged row hold something else.
    return root.dump(exportIndent, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

DecodeResult<StoreExport> decodeStoreExport(std::string_view bytes)
{
    // Must outlive every element read below: simdjson's elements point into the parser's own
    // memory. The StoreExport returned holds its own strings, so it does not depend on the parser.
    simdjson::dom::parser parser;
    JsonReader reader;
    auto root = reader.parse(parser, bytes);
    if (root)
        if (auto document = readDocument(reader, *root, JsonPath::root()))
            return std::move(*document);
    // Reached when parsing failed or readDocument came back empty. Dereferencing the failure
    // relies on each of those paths having recorded one, so a new early return in a read function
    // must go through the reader too.
    return tl::unexpected(*reader.failure());
}

// Reads the hour, then each habit with its whole history and its timer. The first failed read ends
// the export, so a partial document is never returned.
Result<StoreExport, StoreFailure> exportStore(const HabitStore& store)
{
    StoreExport document;
    auto hour = store.dayStartHour();
    if (!hour)
        return tl::unexpected(hour.error());
    document.dayStartHour = *hour;
    // Archived habits belong to the export too; their flag travels with them.
    auto habits = store.habits(ArchivedHabits::included);
    if (!habits)
        return tl::unexpected(habits.error());
    for (auto& habit : *habits) {
        auto records = store.history(habit.id, everyDayFirst, everyDayLast);
        if (!records)
            return tl::unexpected(records.error());
        auto timer = store.timerStart(habit.id);
        if (!timer)
            return tl::unexpected(timer.error());
        // Renumbers from 0 by place in the list, closing any gaps in the store's own positions: 0,
        // 3, 7 become 0, 1, 2. It must come before the habit is moved into the document.
        habit.position = static_cast<std::int64_t>(document.habits.size());
        document.habits.push_back({std::move(habit), std::move(*records), *timer});
    }
    return document;
}

// Habits are matched by id alone. For one the store has, its name, target, timer and other
// settings stay the store's; only its creation day may move back and missing days are added.
Result<void, StoreFailure> mergeExportedHabits(HabitStore& store, const StoreExport& document)
{
    for (const auto& exported : document.habits) {
        // Two levels: the Result says whether the lookup worked, the optional inside it whether
        // the store has the habit.
        auto held = store.habit(exported.habit.id);
        if (!held)
            return tl::unexpected(held.error());
        if (*held && exported.habit.createdDay < (*held)->createdDay) {
            // Its earlier days count in its history only once it is that old.
            Habit older = **held;
            // With 100 held and 90 in the document the habit becomes 90; with 120 in the document
            // it stays 100. The rest of the row is written back as it was read.
            older.createdDay = exported.habit.createdDay;
            if (auto updated = store.update(older); !updated)
                return updated;
        }
        // The habit has to be in the store before its timer is started and its days are added, as
        // both refer to it by id.
        if (!*held) {
            if (auto added = store.add(exported.habit); !added)
                return tl::unexpected(added.error());
            if (exported.timerStartedAt)
                if (auto started = store.startTimer(exported.habit.id, *exported.timerStartedAt);
                    !started)
                    return started;
        }
        // Runs for new and held habits alike; the creation day has been moved back by this point
        // if it needed to be.
        if (auto added = addDays(store, exported); !added)
            return added;
    }
    return {};
}

} // namespace tavrin::app
