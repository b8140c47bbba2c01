/*
 * Drives the provider through timeline, snapshot and placeholder requests, with a container on
 * disk and a fixed clock. No usable snapshot file means waiting for the app, a validUntil that has
 * been reached means stale, and otherwise the parked presses of the snapshot's day are applied and
 * the entry is ready. A ready timeline asks to be reloaded at validUntil, the others never.
 * Previews and placeholders show the sample and do not depend on the container.
 */
#include "core/timeline/tavrin_widget_provider.hpp"

#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "core/timeline/applying_pending_actions.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace std::chrono_literals;
using tavrin::testing::TemporaryDirectory;

namespace {

const Date now = *parseInternetDate("2025-03-01T08:15:00Z");
const TimelineProviderContext widgetContext{WidgetFamily::systemMedium, {364, 170}, false};
const TimelineProviderContext previewContext{WidgetFamily::systemMedium, {364, 170}, true};

// One open habit, 0 of 1 done, so a single applied press shows up in the habit, the total and the
// week.
WidgetSnapshot snapshotValidUntil(Date validUntil)
{
    WidgetHabit habit;
    habit.id = UUID::random();
    habit.name = "Read";
    habit.icon = "sf:book.fill";
    habit.kind = WidgetHabit::Kind::check;
    habit.target = 1;
    habit.lastSeven = {"done", "none"};
    return WidgetSnapshot{20'000, validUntil, 0, 1, {habit}, {{20'000, 0, 1, true}}, {"S"}};
}

// A shared container, and a provider whose clock stands at `now` and counts its readings.
class ProviderFixture {
public:
    void writeSnapshot(const WidgetSnapshot& snapshot) const
    {
        m_container.write("widget-snapshot.json", encodeWidgetSnapshot(snapshot));
    }
    void park(const UUID& habit, std::int64_t day) const
    {
        PendingWidgetAction action{UUID::random(), habit, day, PendingWidgetAction::Kind::primary,
                                   now - 1h};
        ASSERT_TRUE(PendingActionQueue(fileManager()).park(action));
    }
    FileManager fileManager() const { return FileManager::withContainer(m_container.path()); }
    // The clock captures this, so the fixture must outlive the provider. Passing another file
    // manager points the provider away from the fixture's container.
    TavrinWidgetProvider provider(FileManager fileManager) const
    {
        return TavrinWidgetProvider(std::move(fileManager), [this] {
            ++m_clockReadings;
            return now;
        });
    }
    TavrinWidgetProvider provider() const { return provider(fileManager()); }
    int clockReadings() const { return m_clockReadings; }
    const TemporaryDirectory& container() const { return m_container; }

private:
    TemporaryDirectory m_container;
    // Mutable because the clock comes from a const method and still has to count.
    mutable int m_clockReadings = 0;
};

// Uses EXPECT because gtest's ASSERT works only in functions that return void. It also checks for
// its callers that a timeline has exactly one entry.
Timeline<TavrinWidgetEntry> timelineOf(const TavrinWidgetProvider& provider)
{
    auto timeline = requestTimeline(provider, widgetContext);
    EXPECT_TRUE(timeline);
    EXPECT_EQ(timeline->entries.size(), 1u);
    return *timeline;
}

} // namespace

TEST(TavrinWidgetProvider, a_snapshot_is_stale_from_its_valid_until_on)
{
    struct Case {
        Date validUntil;
        bool ready;
    };
    // The end is exclusive: at validUntil itself the snapshot is already stale. The microsecond
    // case shows that the time survives the file without being cut to whole seconds, which would
    // make it equal to now and so stale.
    for (const Case& c :
         {Case{now, false}, Case{now - 1s, false}, Case{now + 1s, true}, Case{now + 1us, true}}) {
        ProviderFixture fixture;
        fixture.writeSnapshot(snapshotValidUntil(c.validUntil));
        auto timeline = timelineOf(fixture.provider());
        const TavrinWidgetEntry& entry = timeline.entries[0];
        EXPECT_EQ(entry.date, now);
        EXPECT_EQ(entry.state.isReady(), c.ready) << formatInternetDate(c.validUntil);
        EXPECT_EQ(entry.state.isStale(), !c.ready) << formatInternetDate(c.validUntil);
        EXPECT_EQ(timeline.policy, c.ready ? TimelineReloadPolicy::after(c.validUntil)
                                           : TimelineReloadPolicy::never());
    }
}

TEST(TavrinWidgetProvider, every_unusable_snapshot_waits_for_the_app_with_no_reload)
{
    struct Case {
        const char* name;
        std::optional<std::string> contents; // none: no file at all
    };
    // A damaged file is treated like one not yet written. The last case is valid JSON that lacks
    // the other keys.
    const Case cases[] = {
        {"no file", std::nullopt},
        {"empty file", ""},
        {"not JSON", "{"},
        {"missing key", R"({"day": 1})"},
    };
    for (const Case& c : cases) {
        ProviderFixture fixture;
        if (c.contents)
            fixture.container().write("widget-snapshot.json", *c.contents);
        auto timeline = timelineOf(fixture.provider());
        EXPECT_TRUE(timeline.entries[0].state.isWaitingForApp()) << c.name;
        EXPECT_EQ(timeline.entries[0].date, now) << c.name;
        EXPECT_EQ(timeline.policy, TimelineReloadPolicy::never()) << c.name;
    }

    ProviderFixture directoryInstead;
    // A directory under the file's name exists but cannot be read as a file.
    std::filesystem::create_directory(directoryInstead.container() / "widget-snapshot.json");
    EXPECT_TRUE(timelineOf(directoryInstead.provider()).entries[0].state.isWaitingForApp());

    ProviderFixture noContainer;
    // The snapshot itself is current, so waiting for the app can only come from pointing the
    // provider at a subdirectory that does not exist.
    noContainer.writeSnapshot(snapshotValidUntil(now + 1h));
    auto provider =
        noContainer.provider(FileManager::withContainer(noContainer.container() / "missing"));
    EXPECT_TRUE(timelineOf(provider).entries[0].state.isWaitingForApp());
}

TEST(TavrinWidgetProvider, a_current_snapshot_shows_its_days_parked_presses)
{
    ProviderFixture fixture;
    WidgetSnapshot snapshot = snapshotValidUntil(now + 1h);
    fixture.writeSnapshot(snapshot);
    fixture.park(snapshot.habits[0].id, snapshot.day);
    // If this press for the day before were applied too, the check would go to done and back to
    // open, and the expectations below would fail.
    fixture.park(snapshot.habits[0].id, snapshot.day - 1);
    auto provider = fixture.provider();

    auto timeline = timelineOf(provider);
    const WidgetSnapshot* shown = timeline.entries[0].state.snapshot();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->habits[0].state, WidgetHabit::State::done);
    EXPECT_EQ(shown->done, 1);
    EXPECT_EQ(shown->week[0].done, 1);
    EXPECT_EQ(timeline.policy, TimelineReloadPolicy::after(snapshot.validUntil));

    auto entry = requestSnapshot(provider, widgetContext);
    ASSERT_TRUE(entry && entry->state.snapshot());
    EXPECT_EQ(*entry->state.snapshot(), *shown);
    EXPECT_EQ(entry->date, now);
}

TEST(TavrinWidgetProvider, a_stale_snapshot_with_parked_presses_is_still_stale)
{
    ProviderFixture fixture;
    WidgetSnapshot snapshot = snapshotValidUntil(now);
    fixture.writeSnapshot(snapshot);
    fixture.park(snapshot.habits[0].id, snapshot.day);

    // The time is an argument here, so one file can be tried at two moments: at validUntil it is
    // stale, a second earlier it is ready. A parked press does not prolong it.
    TavrinWidgetEntry entry = fixture.provider().loadEntry(now);
    EXPECT_TRUE(entry.state.isStale());
    EXPECT_EQ(entry.state.snapshot(), nullptr);
    EXPECT_TRUE(fixture.provider().loadEntry(now - 1s).state.isReady());
}

TEST(TavrinWidgetProvider, placeholder_and_preview_show_the_sample_without_the_container)
{
    ProviderFixture fixture;
    // The stored snapshot has one habit and the sample four, so the size below tells which was
    // shown.
    fixture.writeSnapshot(snapshotValidUntil(now + 1h));
    auto provider = fixture.provider();

    auto preview = requestSnapshot(provider, previewContext);
    ASSERT_TRUE(preview && preview->state.snapshot());
    EXPECT_EQ(preview->date, now);
    EXPECT_EQ(preview->state.snapshot()->validUntil, distantFuture());
    EXPECT_EQ(preview->state.snapshot()->habits.size(), 4u);

    TavrinWidgetEntry placeholder = provider.placeholder(widgetContext);
    ASSERT_TRUE(placeholder.state.snapshot());
    EXPECT_EQ(placeholder.date, now);
    EXPECT_EQ(placeholder.state.snapshot()->habits[0].icon, "sf:drop.fill");

    // Pointed at no container at all, they answer the same.
    auto nowhere = fixture.provider(FileManager::withContainer(fixture.container() / "missing"));
    EXPECT_TRUE(nowhere.placeholder(widgetContext).state.isReady());
    EXPECT_TRUE(requestSnapshot(nowhere, previewContext)->state.isReady());
}

TEST(TavrinWidgetProvider, reads_the_clock_once_per_request)
{
    // The count adds up over the four requests. One reading per request means an entry's date and
    // its stale check cannot come from different moments.
    ProviderFixture fixture;
    fixture.writeSnapshot(snapshotValidUntil(now + 1h));
    auto provider = fixture.provider();
    requestTimeline(provider, widgetContext);
    EXPECT_EQ(fixture.clockReadings(), 1);
    requestSnapshot(provider, widgetContext);
    EXPECT_EQ(fixture.clockReadings(), 2);
    requestSnapshot(provider, previewContext);
    EXPECT_EQ(fixture.clockReadings(), 3);
    provider.placeholder(widgetContext);
    EXPECT_EQ(fixture.clockReadings(), 4);
}

TEST(TavrinWidgetProvider, sees_a_replaced_snapshot_on_the_next_request)
{
    ProviderFixture fixture;
    // One provider serves all three requests, so it must not hold on to an earlier read: the file
    // is first missing, then current, then expired.
    auto provider = fixture.provider();
    EXPECT_TRUE(timelineOf(provider).entries[0].state.isWaitingForApp());
    fixture.writeSnapshot(snapshotValidUntil(now + 1h));
    EXPECT_TRUE(timelineOf(provider).entries[0].state.isReady());
    fixture.writeSnapshot(snapshotValidUntil(now));
    EXPECT_TRUE(timelineOf(provider).entries[0].state.isStale());
}
