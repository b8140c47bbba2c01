/*
 * Checks the editing of habits from draft to published snapshot. Each test adds habits through
 * drafts, changes them by edit, archive, move or press, and then looks at the rows the window
 * would list. Many also load the snapshot file back from the container, since a change has to
 * reach the store and the widget's file in the same call. The fixture points the data directory
 * and the container at a temporary directory, so the tests share no state.
 */
#include "app/window/habit_editing.hpp"

#include "core/storage/snapshot_loader.hpp"
#include "support/scoped_environment_variable.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

// A store under a data directory of its own, and a container to publish to.
class HabitEditingTest : public ::testing::Test {
protected:
    // The container has to exist before anything can be published to it. The environment variable
    // is in place by now, because members are constructed before SetUp() runs.
    void SetUp() override
    {
        std::filesystem::create_directory(directory / "container");
        auto opened = HabitEditing::open(fileManager);
        ASSERT_TRUE(opened.has_value()) << opened.error().message;
        editing.emplace(std::move(*opened));
    }

    // Goes the way a user does: a new draft with its defaults, a few fields changed, then add().
    // The target is text, as typed, and is turned into a number by add().
    Habit add(std::string name, Kind kind = Kind::check, std::string target = "1")
    {
        auto draft = editing->newDraft();
        EXPECT_TRUE(draft.has_value());
        draft->name = std::move(name);
        draft->kind = kind;
        draft->target = std::move(target);
        auto added = editing->add(*draft);
        EXPECT_TRUE(added.has_value()) << added.error().message;
        return *added;
    }

    // Names of the rows in list order; archived habits are not among them.
    std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        // Kept in a variable because the loop refers into it; a temporary result could be gone
        // before the first step.
        const auto rows = editing->rows();
        for (const auto& row : rows.value())
            names.push_back(row.habit.name);
        return names;
    }

    // Reads the names from the snapshot file, so it shows what the widget would see and not what
    // the editor remembers.
    std::vector<std::string> published()
    {
        std::vector<std::string> names;
        const auto snapshot = loadSnapshot(fileManager);
        for (const auto& habit : snapshot.value().habits)
            names.push_back(habit.name);
        return names;
    }

    ::tavrin::testing::TemporaryDirectory directory;
    // Has to come before dataHome, which is built from its characters, and after directory.
    const std::string dataDirectory = (directory / "data").string();
    ::tavrin::testing::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", dataDirectory.c_str()};
    const FileManager fileManager = FileManager::withContainer(directory / "container");
    // Empty until SetUp() has opened it, as opening can fail and needs the environment set first.
    std::optional<HabitEditing> editing;
};

TEST_F(HabitEditingTest, an_added_habit_is_stored_and_published_at_once)
{
    add("Stretch");
    add("Drink water", Kind::count, "8");

    EXPECT_EQ(listed(), (std::vector<std::string>{"Stretch", "Drink water"}));
    EXPECT_EQ(published(), listed());
    const auto rows = editing->rows().value();
    EXPECT_TRUE(rows[1].dueToday);
    EXPECT_EQ(rows[1].habit.target, 8);
    // New habits take the widget's colours in turn.
    EXPECT_EQ(rows[1].habit.colorIndex, rows[0].habit.colorIndex + 1);
}

TEST_F(HabitEditingTest, a_draft_the_rules_refuse_names_its_field_and_stores_nothing)
{
    add("Stretch");
    struct Case {
        std::string name;
        Kind kind;
        std::string target;
        std::string icon;
        WeekdaySet weekdays;
        std::string message;
    };
    // Each entry breaks one rule and keeps the other fields acceptable, so the message can be
    // compared whole. "STRETCH" against the stored "Stretch" shows that names are compared without
    // regard to case.
    const Case cases[] = {
        {"", Kind::check, "1", "sf:drop.fill", everyWeekday, "name: it is empty"},
        {"STRETCH", Kind::check, "1", "sf:drop.fill", everyWeekday,
         "name: a habit called \"Stretch\" exists already"},
        {"Read", Kind::count, "0", "sf:drop.fill", everyWeekday,
         "target: \"0\" is not a whole number from 1 to 1000000"},
        {"Read", Kind::check, "1", "drop.fill", everyWeekday,
         "icon: \"drop.fill\" starts with neither sf: nor emoji:"},
        {"Read", Kind::check, "1", "sf:drop.fill", 0, "days: no day is chosen"},
    };
    for (const auto& entry : cases) {
        // A fresh draft for every entry, so that nothing carries over from the one before.
        HabitDraft draft = editing->newDraft().value();
        draft.name = entry.name;
        draft.kind = entry.kind;
        draft.target = entry.target;
        draft.icon = entry.icon;
        draft.weekdays = entry.weekdays;
        auto added = editing->add(draft);
        ASSERT_FALSE(added.has_value()) << entry.message;
        EXPECT_EQ(added.error().message, entry.message);
    }
    // Five refusals later, the habit added at the start is still the only one.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Stretch"}));
}

TEST_F(HabitEditingTest, an_edit_keeps_the_habit_and_its_place_and_drops_what_its_kind_lacks)
{
    const Habit water = add("Drink water", Kind::count, "8");
    add("Stretch");
    // A draft made from the stored habit starts with its values, so fields left alone here keep
    // them.
    HabitDraft draft = HabitEditing::draftOf(water);
    draft.name = "Water";
    // A check has neither a target nor a unit: the 8 from before becomes 1, and the "glasses" set
    // below is dropped.
    draft.kind = Kind::check;
    draft.unit = "glasses";

    ASSERT_TRUE(editing->edit(water.id, draft).has_value());

    const Habit edited = editing->rows().value().front().habit;
    EXPECT_EQ(edited.id, water.id);
    EXPECT_EQ(edited.name, "Water");
    EXPECT_EQ(edited.target, 1);
    EXPECT_EQ(edited.unit, "");
    EXPECT_EQ(published(), (std::vector<std::string>{"Water", "Stretch"}));
    // Its own name is no clash.
    EXPECT_TRUE(editing->edit(water.id, draft).has_value());
}

TEST_F(HabitEditingTest, moves_reorder_past_archived_habits_and_stop_at_the_ends)
{
    const Habit first = add("First");
    const Habit hidden = add("Hidden");
    const Habit last = add("Last");
    // Hidden keeps its place between the other two, which is what the move has to get past.
    ASSERT_TRUE(editing->archive(hidden.id).has_value());
    EXPECT_EQ(listed(), (std::vector<std::string>{"First", "Last"}));

    // One step up takes Last above First in the visible list, not merely above Hidden, where
    // nothing would seem to happen.
    ASSERT_TRUE(editing->move(last.id, MoveDirection::up).has_value());
    EXPECT_EQ(listed(), (std::vector<std::string>{"Last", "First"}));
    EXPECT_EQ(published(), listed());

    // Moving past either end succeeds and leaves the order as it was.
    ASSERT_TRUE(editing->move(last.id, MoveDirection::up).has_value());
    ASSERT_TRUE(editing->move(first.id, MoveDirection::down).has_value());
    EXPECT_EQ(listed(), (std::vector<std::string>{"Last", "First"}));
}

TEST_F(HabitEditingTest, a_press_does_what_the_widget_does_and_is_published)
{
    // With a target of 2, the first press gives 1 and stays open, and the second reaches 2 and
    // turns it to done.
    const Habit water = add("Drink water", Kind::count, "2");

    ASSERT_TRUE(editing->press(water.id).has_value());
    EXPECT_EQ(editing->rows().value().front().today, (DayProgress{1, State::open}));
    ASSERT_TRUE(editing->press(water.id).has_value());

    EXPECT_EQ(editing->rows().value().front().today, (DayProgress{2, State::done}));
    // Loaded after the last press without any further call, so press() itself must have published.
    const auto snapshot = loadSnapshot(fileManager).value();
    EXPECT_EQ(snapshot.habits.front().value, 2);
    EXPECT_EQ(snapshot.habits.front().state, State::done);
}

} // namespace
} // namespace tavrin::app
