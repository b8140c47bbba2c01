/*
 * Checks the export document in both directions: encoding and decoding it, filling a store from it
 * and exporting that store again, and refusing text that does not fit the format. One sample
 * document serves the first two tests, and equality of whole documents shows that nothing was
 * lost. Merging is checked to add what the store lacks without overwriting what it holds. Refusals
 * are checked by the path that opens the error message, such as $.habits[0].days[1].
 */
#include "app/store/store_export.hpp"

#include "app/store/store_location.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

using State = WidgetHabit::State;

// Sets values that differ from the defaults where it can, because a field dropped on the way would
// otherwise come back equal by chance.
StoreExport everyKindOfField()
{
    ExportedHabit read;
    read.habit.id = *UUID::parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    read.habit.name = "Read \"slowly\" ✓";
    read.habit.icon = "emoji:📖";
    read.habit.colorIndex = 7;
    read.habit.kind = WidgetHabit::Kind::duration;
    read.habit.target = 20;
    read.habit.unit = "min";
    read.habit.usesTimer = true;
    // Bits 0, 2 and 6 are set, so both ends of the week are covered.
    read.habit.weekdays = 0b100'0101;
    read.habit.archived = true;
    read.habit.createdDay = 19'990;
    // The microseconds have to survive the text form of the document as well as the database.
    read.timerStartedAt = Date{std::chrono::microseconds{1'728'043'200'123'456}};
    read.days = {{19'995, {20, State::done}}, {19'996, {5, State::skipped}}};
    ExportedHabit sugar;
    sugar.habit.id = UUID::random();
    sugar.habit.name = "Sugar";
    sugar.habit.icon = "sf:cup.and.saucer";
    sugar.habit.kind = WidgetHabit::Kind::avoid;
    sugar.habit.position = 1;
    // Day -5 lies before 1970, so day numbers must keep their sign.
    sugar.days = {{-5, {0, State::slipped}}};
    // The habits stand in the order of their positions, 0 and then 1.
    return {3, {read, sugar}};
}

TEST(StoreExportTest, a_document_reads_back_as_it_was_written)
{
    const StoreExport document = everyKindOfField();
    EXPECT_EQ(decodeStoreExport(encodeStoreExport(document)).value(), document);
}

TEST(StoreExportTest, a_store_filled_from_an_export_exports_the_same)
{
    testing::TemporaryDirectory directory;
    const auto file = directory / "tavrin/habits.sqlite3";
    ASSERT_TRUE(prepareStoreDirectory(file).has_value());
    auto store = HabitStore::open(file);
    ASSERT_TRUE(store.has_value());
    const StoreExport document = everyKindOfField();
    // The exported document carries the day start hour as well, so the store needs the same one
    // for the comparison below.
    ASSERT_TRUE(store->setDayStartHour(document.dayStartHour).has_value());
    ASSERT_TRUE(mergeExportedHabits(*store, document).has_value());
    EXPECT_EQ(exportStore(*store).value(), document);

    // Merged again, with a day the store lacks: only that day is added, and
    // what the store holds wins.
    StoreExport again = document;
    // Day 19995 is held as 20 and done, so the incoming 1 and open is dropped. Day 19996 is absent
    // here and must stay, and 19997 is new and is added.
    again.habits[0].days = {{19'995, {1, State::open}}, {19'997, {7, State::open}}};
    ASSERT_TRUE(mergeExportedHabits(*store, again).has_value());
    auto merged = exportStore(*store).value();
    // Habits already in the store are recognised, not added a second time.
    EXPECT_EQ(merged.habits.size(), 2u);
    EXPECT_EQ(merged.habits[0].days, (std::vector<DayRecord>{{19'995, {20, State::done}},
                                                             {19'996, {5, State::skipped}},
                                                             {19'997, {7, State::open}}}));
}

TEST(StoreExportTest, a_document_that_is_not_an_export_is_refused_at_its_place)
{
    // DAYS marks where a case puts its own list of days; the rest is a complete habit, so that the
    // failure found is the one the case is about.
    const std::string habit =
        R"({"id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "name": "Read", "icon": "sf:book",
            "colorIndex": 0, "kind": "check", "target": 1, "unit": "", "usesTimer": false,
            "weekdays": ["mon"], "archived": false, "createdDay": 0, "timerStartedAt": null,
            "days": DAYS})";
    // Cuts the habit off at DAYS, which also loses its closing brace; the text appended after the
    // days closes the habit, the list and the document.
    const auto withDays = [&](std::string days) {
        return R"({"format": "tavrin-habits", "version": 1, "dayStartHour": 0, "habits": [)" +
               habit.substr(0, habit.find("DAYS")) + days + "}]}";
    };
    struct Case {
        std::string document;
        std::string failure;
    };
    const Case cases[] = {
        {"[]", "$: "},
        {R"({"format": "other", "version": 1, "dayStartHour": 0, "habits": []})",
         R"($.format: "other" is not "tavrin-habits")"},
        {R"({"format": "tavrin-habits", "version": 2, "dayStartHour": 0, "habits": []})",
         "$.version: version 2 is not one this tavrin reads (1 to 1)"},
        {R"({"format": "tavrin-habits", "version": 1, "dayStartHour": 24, "habits": []})",
         "$.dayStartHour: 24 is not a whole hour from 0 to 23"},
        {R"({"format": "tavrin-habits", "version": 1, "dayStartHour": 0})",
         "$.habits: missing key"},
        {withDays(R"([{"day": 1, "value": 1, "state": "done"}, {"day": 1, "value": 0,
                      "state": "open"}])"),
         "$.habits[0].days[1]: day 1 is listed twice"},
        {withDays(R"([{"day": 1, "value": 1, "state": "finished"}])"),
         R"($.habits[0].days[0].state: "finished" is not one of done, open, skipped, slipped)"},
        {[&] {
             // Replaces the 7 characters of ["mon"], brackets and quotes included.
             auto document = withDays("[]");
             return document.replace(document.find(R"(["mon"])"), 7, R"(["monday"])");
         }(),
         R"($.habits[0].weekdays[0]: "monday" is not one of mon, tue, wed, thu, fri, sat, sun)"},
    };
    for (const auto& example : cases) {
        auto decoded = decodeStoreExport(example.document);
        ASSERT_FALSE(decoded.has_value()) << example.document;
        // Compares the beginning only, so the first case fixes the place, the root of the
        // document, and leaves the wording open.
        EXPECT_TRUE(describe(decoded.error()).starts_with(example.failure))
            << describe(decoded.error());
    }
}

} // namespace
} // namespace tavrin::app
