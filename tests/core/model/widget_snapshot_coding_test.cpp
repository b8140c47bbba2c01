/*
 * Checks how a widget snapshot is read from and written to JSON. The tests mostly begin with one
 * complete document, change a value, a key or a stretch of text, and check the decoded snapshot or
 * the failure, which is a path from the root $ plus a reason. Decoding is all or nothing: one bad
 * listed field fails the document, while keys outside the format are skipped as long as their
 * values are valid JSON.
 */
#include "core/model/widget_snapshot_coding.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tavrin;
using nlohmann::json;

namespace {

// The two habits differ in id, kind and state, and the two week entries in all but due, so mixing
// up elements shows in those fields. The second id is in lower case to exercise the change to
// upper case. lastSeven holds three entries, so its length is not tied to seven.
json validDocument()
{
    auto habit = [](const char* id, const char* kind, const char* state) {
        return json{
            {"id", id},        {"name", "Read"},     {"icon", "sf:book"},
            {"colorIndex", 2}, {"kind", kind},       {"target", 1},
            {"value", 0},      {"unit", ""},         {"state", state},
            {"streak", 4},     {"usesTimer", false}, {"lastSeven", {"done", "missed", "open"}}};
    };
    return {{"day", 20150},
            {"validUntil", "2025-03-02T00:00:00Z"},
            {"done", 1},
            {"due", 2},
            {"habits",
             {habit("5B1E3A4C-0D2F-4E6A-9B8C-7D6E5F4A3B2C", "check", "open"),
              habit("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "count", "done")}},
            {"week",
             {{{"day", 20149}, {"done", 2}, {"due", 2}, {"isToday", false}},
              {{"day", 20150}, {"done", 1}, {"due", 2}, {"isToday", true}}}},
            {"weekdayInitials", {"M", "T"}}};
}

// If decoding succeeds, the path "(decoded)" is returned, which equals no expected path, so the
// caller's comparison fails instead of reading an error that is not there.
DecodingFailure failureOf(const json& document)
{
    auto result = decodeWidgetSnapshotReportingFailure(document.dump());
    if (!result)
        return result.error();
    return {"(decoded)", ""};
}

} // namespace

TEST(WidgetSnapshotCoding, decodes_every_field_of_a_complete_document)
{
    auto snapshot = decodeWidgetSnapshot(validDocument().dump());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->day, 20150);
    EXPECT_EQ(formatInternetDate(snapshot->validUntil), "2025-03-02T00:00:00Z");
    EXPECT_EQ(snapshot->done, 1);
    EXPECT_EQ(snapshot->due, 2);
    ASSERT_EQ(snapshot->habits.size(), 2u);
    auto& habit = snapshot->habits[1];
    EXPECT_EQ(habit.id.uuidString(), "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    EXPECT_EQ(habit.kind, WidgetHabit::Kind::count);
    EXPECT_EQ(habit.state, WidgetHabit::State::done);
    EXPECT_EQ(habit.colorIndex, 2);
    EXPECT_EQ(habit.streak, 4);
    EXPECT_EQ(habit.lastSeven, (std::vector<std::string>{"done", "missed", "open"}));
    EXPECT_EQ(snapshot->week[1], (WidgetDay{20150, 1, 2, true}));
    EXPECT_EQ(snapshot->weekdayInitials, (std::vector<std::string>{"M", "T"}));
}

TEST(WidgetSnapshotCoding, empty_lists_decode_to_empty_lists)
{
    auto document = validDocument();
    document["habits"] = json::array();
    document["week"] = json::array();
    document["weekdayInitials"] = json::array();
    auto snapshot = decodeWidgetSnapshot(document.dump());
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->habits.empty() && snapshot->week.empty() &&
                snapshot->weekdayInitials.empty());
}

TEST(WidgetSnapshotCoding, every_key_is_required_at_every_level)
{
    const char* topKeys[] = {"day",    "validUntil", "done",           "due",
                             "habits", "week",       "weekdayInitials"};
    const char* habitKeys[] = {"id",    "name", "icon",  "colorIndex", "kind",      "target",
                               "value", "unit", "state", "streak",     "usesTimer", "lastSeven"};
    const char* dayKeys[] = {"day", "done", "due", "isToday"};
    for (auto key : topKeys) {
        // A fresh document for each key leaves just that one key missing, so the failure cannot
        // come from an earlier round.
        auto document = validDocument();
        document.erase(key);
        EXPECT_EQ(failureOf(document), (DecodingFailure{std::string("$.") + key, "missing key"}));
    }
    for (auto key : habitKeys) {
        auto document = validDocument();
        // Index 1 rather than 0 shows that the path carries the element's real position and that
        // elements after the first are checked too.
        document["habits"][1].erase(key);
        EXPECT_EQ(failureOf(document),
                  (DecodingFailure{std::string("$.habits[1].") + key, "missing key"}));
    }
    for (auto key : dayKeys) {
        auto document = validDocument();
        document["week"][0].erase(key);
        EXPECT_EQ(failureOf(document),
                  (DecodingFailure{std::string("$.week[0].") + key, "missing key"}));
    }
}

TEST(WidgetSnapshotCoding, nulls_wrong_types_and_bad_values_fail_the_whole_document)
{
    struct Case {
        const char* pointer;
        json value;
        const char* path;
        const char* reason;
    };
    // 2.5 fails for its fraction, while 9223372036854775808 is whole but one above the largest
    // signed 64-bit value, so the reasons differ. "missed" is refused as a state although
    // lastSeven, a list of plain strings, accepts it. In the last case, midnight on 0000-01-01 at
    // +01:00 is 23:00 UTC on the day before, which falls in year -1, so the text is refused
    // despite its correct shape.
    const Case cases[] = {
        {"/habits/0/usesTimer", nullptr, "$.habits[0].usesTimer",
         "expected true or false, found null"},
        {"/validUntil", nullptr, "$.validUntil", "expected a string, found null"},
        {"/day", "20150", "$.day", "expected a whole number, found a string"},
        {"/done", 2.5, "$.done", "2.5 is not a whole number"},
        {"/due", 9223372036854775808ull, "$.due",
         "9223372036854775808 is outside the signed 64-bit range"},
        {"/due", 1e19, "$.due", "1e+19 is outside the signed 64-bit range"},
        {"/habits", json::object(), "$.habits", "expected an array, found an object"},
        {"/habits/1", json::array(), "$.habits[1]", "expected an object, found an array"},
        {"/habits/0/usesTimer", 0, "$.habits[0].usesTimer",
         "expected true or false, found a number"},
        {"/habits/0/kind", "Check", "$.habits[0].kind",
         "\"Check\" is not one of check, count, duration, avoid"},
        {"/habits/0/state", "missed", "$.habits[0].state",
         "\"missed\" is not one of done, open, skipped, slipped"},
        {"/habits/0/id", "5B1E3A4C0D2F4E6A9B8C7D6E5F4A3B2C", "$.habits[0].id",
         "\"5B1E3A4C0D2F4E6A9B8C7D6E5F4A3B2C\" is not a UUID"},
        {"/habits/0/lastSeven/2", 3, "$.habits[0].lastSeven[2]",
         "expected a string, found a number"},
        {"/weekdayInitials/1", nullptr, "$.weekdayInitials[1]", "expected a string, found null"},
        {"/validUntil", "2025-03-02", "$.validUntil",
         "\"2025-03-02\" is not an internet date-time such as 2025-03-01T08:15:00Z"},
        {"/validUntil", "0000-01-01T00:00:00+01:00", "$.validUntil",
         "\"0000-01-01T00:00:00+01:00\" is not an internet date-time such as 2025-03-01T08:15:00Z"},
    };
    for (auto& c : cases) {
        auto document = validDocument();
        // Numbers in a pointer are array positions, so "/habits/0/kind" replaces the kind of the
        // first habit and leaves the rest of the document valid.
        document[json::json_pointer(c.pointer)] = c.value;
        EXPECT_EQ(failureOf(document), (DecodingFailure{c.path, c.reason})) << c.pointer;
    }
}

TEST(WidgetSnapshotCoding, whole_numbers_in_any_notation_within_range_are_accepted)
{
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // A number counts as whole by its value, not its spelling: 5.0 gives 5 and 1e2 gives 100. Both
    // limits must come through exactly, so integers cannot all be read by way of a double, which
    // has no exact form for INT64_MAX.
    const Case cases[] = {{"5", 5},
                          {"-3", -3},
                          {"5.0", 5},
                          {"1e2", 100},
                          {"-0.0", 0},
                          {"9223372036854775807", INT64_MAX},
                          {"-9223372036854775808", INT64_MIN}};
    for (auto& c : cases) {
        auto text = validDocument().dump();
        // The number is spliced into the text because a json value would not keep its notation.
        // dump() sorts the keys, so the first "done":1 is the top-level one, ahead of habits and
        // week; 8 is the length of that piece.
        text.replace(text.find("\"done\":1"), 8, std::string("\"done\":") + c.text);
        auto snapshot = decodeWidgetSnapshot(text);
        ASSERT_TRUE(snapshot) << c.text;
        EXPECT_EQ(snapshot->done, c.value) << c.text;
    }
}

TEST(WidgetSnapshotCoding, text_that_is_not_one_json_value_fails_at_the_root)
{
    auto valid = validDocument().dump();
    // The first five texts are not exactly one JSON value; the array and null are, but neither is
    // an object. All of them must report the bare root path.
    for (std::string text : {std::string(), std::string("   "), valid + " {}", valid + "x",
                             valid.substr(1), std::string("[1, 2]"), std::string("null")}) {
        auto result = decodeWidgetSnapshotReportingFailure(text);
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error().path, "$") << text;
    }
    // The values of ignored keys are read too: a bad one anywhere fails.
    auto text = validDocument().dump();
    // Position 1 is just inside the opening brace. The doubled comma makes the array invalid JSON,
    // so the whole text fails although no field uses the key.
    text.insert(1, "\"extra\":[1,,2],");
    EXPECT_FALSE(decodeWidgetSnapshot(text));
    EXPECT_EQ(describe(failureOf(json::array())), "$: expected an object, found an array");
}

TEST(WidgetSnapshotCoding, unknown_keys_are_ignored_at_every_level)
{
    auto document = validDocument();
    document["schema"] = 3;
    document["habits"][0]["note"] = {{"nested", nullptr}};
    document["week"][1]["weather"] = "rain";
    auto withExtras = decodeWidgetSnapshot(document.dump());
    ASSERT_TRUE(withExtras);
    EXPECT_EQ(*withExtras, *decodeWidgetSnapshot(validDocument().dump()));
}

TEST(WidgetSnapshotCoding, encoding_writes_every_key_and_decodes_back_to_an_equal_snapshot)
{
    auto document = validDocument();
    // 01:00 at +01:00 is midnight UTC, and .250 is written back as .25, so the spelling changes
    // but the instant does not.
    document["validUntil"] = "2025-03-02T01:00:00.250+01:00";
    auto snapshot = decodeWidgetSnapshot(document.dump());
    ASSERT_TRUE(snapshot);
    auto encoded = json::parse(encodeWidgetSnapshot(*snapshot));
    EXPECT_EQ(encoded["validUntil"], "2025-03-02T00:00:00.25Z");
    EXPECT_EQ(encoded["habits"][1]["id"], "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    auto original = validDocument();
    // Only the presence of keys is compared, because validUntil and the second id come back
    // spelled differently.
    for (auto& [key, value] : original.items())
        EXPECT_TRUE(encoded.contains(key)) << key;
    for (auto& [key, value] : original["habits"][0].items())
        EXPECT_TRUE(encoded["habits"][0].contains(key)) << key;
    EXPECT_EQ(encoded["week"][1], original["week"][1]);
    EXPECT_EQ(decodeWidgetSnapshot(encodeWidgetSnapshot(*snapshot, 2)), snapshot);
}

TEST(WidgetSnapshotCoding, integers_beyond_64_bits_are_json_and_fail_at_their_field)
{
    struct Case {
        const char* pointer;
        const char* number;
        const char* failure;
    };
    // The reasons show these integers as doubles. -9223372036854775809 is one below the smallest
    // signed 64-bit value, yet its nearest double is exactly that smallest value, so a range check
    // on the double alone would let it through. 18446744073709551616 is 2^64, one above the
    // largest unsigned 64-bit value.
    const Case cases[] = {
        {"/day", "99999999999999999999", "$.day: 1e+20 is outside the signed 64-bit range"},
        {"/day", "-99999999999999999999", "$.day: -1e+20 is outside the signed 64-bit range"},
        {"/day", "-9223372036854775809",
         "$.day: -9.223372036854776e+18 is outside the signed 64-bit range"},
        {"/habits/1/streak", "18446744073709551616",
         "$.habits[1].streak: 1.8446744073709552e+19 is outside the signed 64-bit range"},
        {"/week/0/due", "-123456789012345678901234567890",
         "$.week[0].due: -1.2345678901234568e+29 is outside the signed 64-bit range"},
    };
    // The marker includes the quotes that dump() puts around the string, so replacing it leaves a
    // bare number with all its digits. Storing the number in a json value first would round it to
    // a double.
    const std::string marker = "\"number here\"";
    for (const auto& c : cases) {
        auto document = validDocument();
        document[json::json_pointer(c.pointer)] = "number here";
        auto text = document.dump();
        text.replace(text.find(marker), marker.size(), c.number);
        auto result = decodeWidgetSnapshotReportingFailure(text);
        ASSERT_FALSE(result) << c.number;
        EXPECT_EQ(describe(result.error()), c.failure);
    }
    // Valid JSON under a key the format does not list is ignored like any other value.
    auto text = validDocument().dump();
    text.insert(1, "\"extra\":[99999999999999999999,\"1\"],");
    EXPECT_TRUE(decodeWidgetSnapshot(text));
}
