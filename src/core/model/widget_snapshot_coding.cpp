/*
 * Turns a widget snapshot into JSON and back. Decoding parses the bytes, then walks down from the
 * root: the snapshot reader hands list items to the habit and day readers, and each level passes
 * its path on so that a failure can say where it arose. One JsonReader serves the whole walk and
 * keeps that failure for the reporting decoder to return. Encoding builds the same tree from the
 * same keys, so a key changed on one side must be changed on the other.
 */
#include "core/model/widget_snapshot_coding.hpp"

#include "core/model/json_reading.hpp"

namespace tavrin {

namespace {

using Element = JsonReader::Element;

std::optional<std::vector<std::string>> readStrings(JsonReader& reader, Element element,
                                                    const JsonPath& path)
{
    return reader.list<std::string>(element, path, &JsonReader::text);
}

std::optional<WidgetHabit> readHabit(JsonReader& reader, Element element, const JsonPath& path)
{
    auto object = reader.object(element, path);
    if (!object)
        return std::nullopt;
    // Enumerations and string lists need more than a plain JsonReader member, so these lambdas
    // adapt oneOf and readStrings to the value-and-path call that field makes.
    auto kind = [&](Element value, const JsonPath& at) {
        return reader.oneOf(value, at, &kindFromString, kindChoices);
    };
    auto state = [&](Element value, const JsonPath& at) {
        return reader.oneOf(value, at, &stateFromString, stateChoices);
    };
    auto strings = [&](Element value, const JsonPath& at) {
        return readStrings(reader, value, at);
    };
    WidgetHabit habit;
    // The && chain stops at the first field that fails, so the order of these lines decides what
    // is reported: with both "name" and "unit" wrong, the failure names "name". A new field has to
    // join the chain, or it would keep its default value without any error.
    bool complete =
        reader.field(*object, path, "id", habit.id, &JsonReader::uuid) &&
        reader.field(*object, path, "name", habit.name, &JsonReader::text) &&
        reader.field(*object, path, "icon", habit.icon, &JsonReader::text) &&
        reader.field(*object, path, "colorIndex", habit.colorIndex, &JsonReader::integer) &&
        reader.field(*object, path, "kind", habit.kind, kind) &&
        reader.field(*object, path, "target", habit.target, &JsonReader::integer) &&
        reader.field(*object, path, "value", habit.value, &JsonReader::integer) &&
        reader.field(*object, path, "unit", habit.unit, &JsonReader::text) &&
        reader.field(*object, path, "state", habit.state, state) &&
        reader.field(*object, path, "streak", habit.streak, &JsonReader::integer) &&
        reader.field(*object, path, "usesTimer", habit.usesTimer, &JsonReader::boolean) &&
        reader.field(*object, path, "lastSeven", habit.lastSeven, strings);
    return complete ? std::optional{std::move(habit)} : std::nullopt;
}

std::optional<WidgetDay> readDay(JsonReader& reader, Element element, const JsonPath& path)
{
    auto object = reader.object(element, path);
    if (!object)
        return std::nullopt;
    WidgetDay day;
    bool complete = reader.field(*object, path, "day", day.day, &JsonReader::integer) &&
                    reader.field(*object, path, "done", day.done, &JsonReader::integer) &&
                    reader.field(*object, path, "due", day.due, &JsonReader::integer) &&
                    reader.field(*object, path, "isToday", day.isToday, &JsonReader::boolean);
    return complete ? std::optional{day} : std::nullopt;
}

std::optional<WidgetSnapshot> readSnapshot(JsonReader& reader, Element element,
                                           const JsonPath& path)
{
    auto object = reader.object(element, path);
    if (!object)
        return std::nullopt;
    // The inner lambda gets the path of the single item, so a bad habit is reported at its own
    // place in the list and not at "habits" as a whole.
    auto habits = [&](Element value, const JsonPath& at) {
        return reader.list<WidgetHabit>(value, at, [&](Element item, const JsonPath& itemPath) {
            return readHabit(reader, item, itemPath);
        });
    };
    auto week = [&](Element value, const JsonPath& at) {
        return reader.list<WidgetDay>(value, at, [&](Element item, const JsonPath& itemPath) {
            return readDay(reader, item, itemPath);
        });
    };
    auto strings = [&](Element value, const JsonPath& at) {
        return readStrings(reader, value, at);
    };
    WidgetSnapshot snapshot;
    bool complete =
        reader.field(*object, path, "day", snapshot.day, &JsonReader::integer) &&
        reader.field(*object, path, "validUntil", snapshot.validUntil, &JsonReader::date) &&
        reader.field(*object, path, "done", snapshot.done, &JsonReader::integer) &&
        reader.field(*object, path, "due", snapshot.due, &JsonReader::integer) &&
        reader.field(*object, path, "habits", snapshot.habits, habits) &&
        reader.field(*object, path, "week", snapshot.week, week) &&
        reader.field(*object, path, "weekdayInitials", snapshot.weekdayInitials, strings);
    return complete ? std::optional{std::move(snapshot)} : std::nullopt;
}

} // namespace

DecodeResult<WidgetSnapshot> decodeWidgetSnapshotReportingFailure(std::string_view bytes)
{
    // The parser owns the parsed document and the elements only point into it, so it has to stay
    // alive until readSnapshot has copied the values out.
    simdjson::dom::parser parser;
    JsonReader reader;
    auto root = reader.parse(parser, bytes);
    if (root)
        if (auto snapshot = readSnapshot(reader, *root, JsonPath::root()))
            return std::move(*snapshot);
    // Reached when parsing or any level of reading gave nothing. The failure is dereferenced
    // without a test, so a reading step that returns nothing must first have recorded one in this
    // reader.
    return failed(*reader.failure());
}

// Runs the reporting decoder and drops the reason, so both entry points accept exactly the same
// documents.
std::optional<WidgetSnapshot> decodeWidgetSnapshot(std::string_view bytes)
{
    auto result = decodeWidgetSnapshotReportingFailure(bytes);
    if (!result)
        return std::nullopt;
    return std::move(*result);
}

nlohmann::json toJson(const WidgetHabit& habit)
{
    // nlohmann::json makes an object of a list whose items are all pairs starting with a string;
    // one item of another shape would turn the whole value into an array.
    return {{"id", habit.id.uuidString()},
            {"name", habit.name},
            {"icon", habit.icon},
            {"colorIndex", habit.colorIndex},
            {"kind", toString(habit.kind)},
            {"target", habit.target},
            {"value", habit.value},
            {"unit", habit.unit},
            {"state", toString(habit.state)},
            {"streak", habit.streak},
            {"usesTimer", habit.usesTimer},
            {"lastSeven", habit.lastSeven}};
}

nlohmann::json toJson(const WidgetDay& day)
{
    return {{"day", day.day}, {"done", day.done}, {"due", day.due}, {"isToday", day.isToday}};
}

nlohmann::json toJson(const WidgetSnapshot& snapshot)
{
    // Started as an array because a default json value is null: a snapshot without habits would
    // then be written as null, which the decoder refuses.
    auto habits = nlohmann::json::array();
    for (auto& habit : snapshot.habits)
        habits.push_back(toJson(habit));
    auto week = nlohmann::json::array();
    for (auto& day : snapshot.week)
        week.push_back(toJson(day));
    return {{"day", snapshot.day},
            {"validUntil", formatInternetDate(snapshot.validUntil)},
            {"done", snapshot.done},
            {"due", snapshot.due},
            {"habits", std::move(habits)},
            {"week", std::move(week)},
            {"weekdayInitials", snapshot.weekdayInitials}};
}

// Non-ASCII text is written as UTF-8 rather than as escapes. Bytes that are not valid UTF-8 become
// U+FFFD, so such a name does not come back byte for byte.
std::string encodeWidgetSnapshot(const WidgetSnapshot& snapshot, int indent)
{
    // Strings held in memory need not be valid UTF-8; replace what is not
    // rather than throw.
    return toJson(snapshot).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace tavrin
