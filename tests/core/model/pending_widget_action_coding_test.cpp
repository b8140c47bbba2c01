/*
 * Checks the JSON form of one widget press, from action to text and back. The tests start from one
 * good press, held both as a JSON object and as the action it stands for, change something, and
 * compare the result or the exact failure text. Encoding gives one fixed spelling, while decoding
 * accepts several. The last test feeds the same texts to both entry points of one decoder and
 * requires them to agree.
 */
#include "core/model/pending_widget_action_coding.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tavrin;
using nlohmann::json;

namespace {

const char* const pressID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
const char* const habitID = "5B1E3A4C-0D2F-4E6A-9B8C-7D6E5F4A3B2C";

// Holds the same values as press("2025-03-01T08:15:00Z"), so a test can alter one member and
// compare against that action. dump() sorts the keys, so this text starts with day, while the
// encoder's starts with id.
json validFile()
{
    return {{"id", pressID},
            {"habitID", habitID},
            {"day", 20150},
            {"kind", "primary"},
            {"requestedAt", "2025-03-01T08:15:00Z"}};
}

// The parsed UUIDs and date are dereferenced without a check, so requestedAt must be a text the
// date parser accepts.
PendingWidgetAction press(const char* requestedAt)
{
    return {*UUID::parse(pressID), *UUID::parse(habitID), 20150, PendingWidgetAction::Kind::primary,
            *parseInternetDate(requestedAt)};
}

} // namespace

TEST(PendingWidgetActionCoding, writes_compact_json_with_upper_case_uuids_and_whole_seconds)
{
    // The .900 shows that the fraction is cut and not rounded, since rounding would give 08:15:01.
    // The lower-case habit ID shows that the encoder decides the letter case, not the input.
    auto action = press("2025-03-01T08:15:00.900Z");
    action.habitID = *UUID::parse("5b1e3a4c-0d2f-4e6a-9b8c-7d6e5f4a3b2c");
    EXPECT_EQ(encodePendingWidgetAction(action),
              std::string("{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\","
                          "\"habitID\":\"5B1E3A4C-0D2F-4E6A-9B8C-7D6E5F4A3B2C\",\"day\":20150,"
                          "\"kind\":\"primary\",\"requestedAt\":\"2025-03-01T08:15:00Z\"}"));
}

TEST(PendingWidgetActionCoding, a_written_press_reads_back_with_its_time_cut_to_the_second)
{
    auto action = press("2025-03-01T08:15:00.900Z");
    auto decoded = decodePendingWidgetAction(*encodePendingWidgetAction(action));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, press("2025-03-01T08:15:00Z"));
}

TEST(PendingWidgetActionCoding, a_time_the_date_form_cannot_name_is_not_encoded)
{
    auto action = press("2025-03-01T08:15:00Z");
    // The written form has four year digits, so 10000 is the first year too large. std::chrono has
    // a year 0, so 31 December of year -1 is the last day before 0000-01-01.
    action.requestedAt = Date{std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}};
    EXPECT_FALSE(encodePendingWidgetAction(action));
    action.requestedAt = Date{std::chrono::sys_days{std::chrono::year{-1} / 12 / 31}};
    EXPECT_FALSE(encodePendingWidgetAction(action));
}

TEST(PendingWidgetActionCoding, reads_other_date_forms_either_uuid_case_and_ignores_extra_members)
{
    struct Case {
        const char* pointer;
        json value;
        const char* requestedAt;
    };
    // The fraction .5 survives decoding although the encoder would drop it, and 09:15 at +01:00 is
    // the same instant as 08:15 UTC.
    const Case cases[] = {
        {"/habitID", "5b1e3a4c-0d2f-4e6a-9b8c-7d6e5f4a3b2c", "2025-03-01T08:15:00Z"},
        {"/note", "from the medium widget", "2025-03-01T08:15:00Z"},
        {"/requestedAt", "2025-03-01T08:15:00.5Z", "2025-03-01T08:15:00.5Z"},
        {"/requestedAt", "2025-03-01T09:15:00+01:00", "2025-03-01T08:15:00Z"},
    };
    for (auto& c : cases) {
        auto file = validFile();
        file[json::json_pointer(c.pointer)] = c.value;
        auto decoded = decodePendingWidgetAction(file.dump());
        ASSERT_TRUE(decoded) << c.pointer;
        EXPECT_EQ(*decoded, press(c.requestedAt)) << c.pointer;
    }
}

TEST(PendingWidgetActionCoding, rejects_missing_null_mistyped_and_unknown_values)
{
    struct Case {
        const char* pointer;
        json value; // a discarded value removes the member
        const char* failure;
    };
    const Case cases[] = {
        {"/id", json::value_t::discarded, "$.id: missing key"},
        {"/habitID", json::value_t::discarded, "$.habitID: missing key"},
        {"/day", json::value_t::discarded, "$.day: missing key"},
        {"/kind", json::value_t::discarded, "$.kind: missing key"},
        {"/requestedAt", json::value_t::discarded, "$.requestedAt: missing key"},
        {"/kind", "secondary", "$.kind: \"secondary\" is not one of primary"},
        {"/kind", "Primary", "$.kind: \"Primary\" is not one of primary"},
        {"/day", nullptr, "$.day: expected a whole number, found null"},
        {"/day", 1.5, "$.day: 1.5 is not a whole number"},
        {"/id", 7, "$.id: expected a string, found a number"},
        {"/habitID", "not-a-uuid", "$.habitID: \"not-a-uuid\" is not a UUID"},
        {"/requestedAt", "2025-03-01T08:15:00",
         "$.requestedAt: \"2025-03-01T08:15:00\" is not an internet date-time "
         "such as 2025-03-01T08:15:00Z"},
    };
    PendingWidgetActionDecoder decoder;
    for (auto& c : cases) {
        auto file = validFile();
        // erase takes a plain key, so the pointer's leading slash is skipped: "/day" becomes
        // "day".
        if (c.value.is_discarded())
            file.erase(std::string(c.pointer + 1));
        else
            file[json::json_pointer(c.pointer)] = c.value;
        auto result = decoder.decodeReportingFailure(file.dump());
        ASSERT_FALSE(result) << c.failure;
        EXPECT_EQ(describe(result.error()), c.failure);
    }
    // An object followed by more text is refused, even if the extra text is a single brace.
    EXPECT_FALSE(decoder.decode("{}"));
    EXPECT_FALSE(decoder.decode(validFile().dump() + "{"));
    // The same decoder goes on reading good files after bad ones.
    EXPECT_TRUE(decoder.decode(validFile().dump()));
}

// Files the widget writes take a quick path; every other form is read by the
// full reader. Both must give the same answer for any text.
TEST(PendingWidgetActionCoding, the_quick_path_and_the_full_reader_agree)
{
    // The id member is kept apart so that cases can repeat it, respell it or put other members
    // between it and the rest.
    const std::string id = std::string("\"id\":\"") + pressID + "\"";
    const std::string rest = std::string(",\"habitID\":\"") + habitID +
                             "\",\"day\":20150,\"kind\":\"primary\","
                             "\"requestedAt\":\"2025-03-01T08:15:00Z\"";
    const std::string written = "{" + id + rest + "}";
    // Covers surrounding space, a byte order mark, trailing text, repeated keys, escapes in keys
    // and values, and odd values under an ignored key. In the case with day -0, rest is used from
    // its kind member on, which drops habitID and day; habitID is then added last, so the order of
    // members changes too.
    const std::string cases[] = {
        written,
        " \n" + written + " \n",
        "\xEF\xBB\xBF" + written,
        written + "{",
        written + "x",
        written.substr(0, written.size() - 1),
        "{" + id + "," + id + rest + "}",
        "{\"id\":\"x\"," + id + rest + "}",
        "{\"\\u0069d\":\"" + std::string(pressID) + "\"" + rest + "}",
        "{\"id\":\"6F9619FF\\u002D8B86-D011-B42D-00C04FC964FF\"" + rest + "}",
        "{" + id + rest + ",\"note\":[1,{\"a\":null}]}",
        "{" + id + rest + ",\"note\":tru}",
        "{" + id + rest + ",\"note\":\"\xFF\"}",
        "{" + id + rest + ",\"note\":\"\x01\"}",
        "{" + id + rest + ",\"note\":01}",
        "{" + id + rest + ",}",
        "{" + id + ",\"day\":1.0" + rest + "}",
        "{" + id + ",\"day\":-0" + rest.substr(rest.find(",\"kind\"")) + ",\"habitID\":\"" +
            habitID + "\"}",
        "{" + id + rest + ",\"kind\":\"primary\\u0000\"}",
        "{" + id + rest.substr(0, rest.find(",\"requestedAt\"")) + "}",
        "[" + written + "]",
        "",
    };
    PendingWidgetActionDecoder decoder;
    for (const auto& text : cases) {
        auto full = decoder.decodeReportingFailure(text);
        auto quick = decoder.decode(text);
        EXPECT_EQ(quick.has_value(), full.has_value()) << text;
        if (quick && full) {
            EXPECT_EQ(*quick, *full) << text;
        }
    }
    // The loop checks agreement only, so without this line the test would also pass if both paths
    // refused every text.
    EXPECT_TRUE(decoder.decode(written));
}
