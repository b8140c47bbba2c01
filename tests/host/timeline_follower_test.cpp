/*
 * Checks when a TimelineFollower asks its provider for a timeline and when it shows an entry.
 * ScriptedProvider answers each request at once with the policy the test has set, and that policy
 * decides whether the follower schedules another request. Scheduled dates, reloads and waits
 * behind a read gate come due while runFor turns the default main context, so nothing of that kind
 * happens between those calls. The tests then compare the number of requests and of entries shown.
 * Times are real, with margins wide enough for a slow machine to matter little.
 */
#include "host/timeline_follower.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace tavrin;
using namespace tavrin::host;
using namespace std::chrono_literals;

namespace {

// Answers every timeline request with a waiting entry and the policy the test
// sets, and counts the requests.
class ScriptedProvider final : public TimelineProvider<TavrinWidgetEntry> {
public:
    TavrinWidgetEntry placeholder(const TimelineProviderContext&) const override { return entry(); }
    void getSnapshot(const TimelineProviderContext&,
                     const SnapshotCompletion& completion) const override
    {
        completion(entry());
    }
    void getTimeline(const TimelineProviderContext&,
                     const TimelineCompletion& completion) const override
    {
        // Counted before completing, and completed before returning, so an ungated
        // requestTimeline() has its count and shown entry ready when it returns.
        ++requests;
        completion(Timeline<TavrinWidgetEntry>{{entry()}, policy});
    }

    // Read at each request: changing it affects the next answer and not a schedule already made.
    TimelineReloadPolicy policy = TimelineReloadPolicy::never();
    // Mutable because getTimeline is const in the provider's interface.
    mutable int requests = 0;

private:
    static TavrinWidgetEntry entry() { return {currentDate(), TavrinWidgetState::waitingForApp()}; }
};

// Runs the default main context for `duration`.
void runFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        // FALSE keeps the iteration from blocking, so the loop ends on time with no source due;
        // the short sleep keeps it from using a whole core.
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
}

// The follower comes last, as it uses the provider and its callback writes to shown; it is also
// destroyed first. The callback holds this, so a Follower must stay where it was made.
struct Follower {
    ScriptedProvider provider;
    int shown = 0;
    TimelineFollower follower{provider, TimelineProviderContext{}, "TavrinWidget",
                              [this](const TavrinWidgetEntry&) { ++shown; }};
};

} // namespace

TEST(TimelineFollower, asks_again_by_itself_when_the_after_date_comes)
{
    Follower host;
    host.provider.policy = TimelineReloadPolicy::after(currentDate() + 80ms);
    host.follower.requestTimeline();
    EXPECT_EQ(host.provider.requests, 1);
    // Set after the first answer, so the second one schedules nothing and the count stops at 2.
    host.provider.policy = TimelineReloadPolicy::never();

    runFor(40ms);
    EXPECT_EQ(host.provider.requests, 1) << "asked before the date";
    runFor(200ms);
    EXPECT_EQ(host.provider.requests, 2);
    EXPECT_EQ(host.shown, 2);
    EXPECT_FALSE(host.follower.scheduledReload().has_value());
}

TEST(TimelineFollower, never_policy_waits_for_a_reload_of_its_own_kind)
{
    Follower host;
    host.follower.requestTimeline();
    runFor(100ms);
    EXPECT_EQ(host.provider.requests, 1);

    host.follower.reloadTimelines("SomeOtherWidget");
    // Kinds are compared with regard to case, so this one is another widget's.
    host.follower.reloadTimelines("tavrinwidget");
    runFor(50ms);
    EXPECT_EQ(host.provider.requests, 1);

    host.follower.reloadTimelines("TavrinWidget");
    runFor(50ms);
    EXPECT_EQ(host.provider.requests, 2);
    EXPECT_EQ(host.shown, 2);
}

TEST(TimelineFollower, reloads_asked_for_while_one_waits_are_one_reload)
{
    Follower host;
    host.follower.requestTimeline();
    // The main context does not run inside this loop, so the 5000 calls find the same reload still
    // waiting. One first request and one reload make 2.
    for (int request = 0; request < 5000; ++request)
        host.follower.reloadTimelines("TavrinWidget");
    runFor(50ms);
    EXPECT_EQ(host.provider.requests, 2);

    host.follower.reloadTimelines("TavrinWidget");
    runFor(50ms);
    EXPECT_EQ(host.provider.requests, 3) << "a request after the reload was lost";
}

TEST(TimelineFollower, a_reload_replaces_the_pending_schedule)
{
    Follower host;
    host.provider.policy = TimelineReloadPolicy::after(currentDate() + 60ms);
    host.follower.requestTimeline();
    host.provider.policy = TimelineReloadPolicy::never();
    // The reload is done well before the 60 ms date. Its answer says never, so the old date has to
    // be dropped with the old timeline, or a third request would follow.
    host.follower.reloadTimelines("TavrinWidget");
    runFor(20ms);
    EXPECT_EQ(host.provider.requests, 2);

    runFor(200ms);
    EXPECT_EQ(host.provider.requests, 2) << "the replaced timeline's date still fired";
}

TEST(TimelineFollower, an_after_date_in_the_past_asks_again_at_once)
{
    Follower host;
    host.provider.policy = TimelineReloadPolicy::after(currentDate() - 1s);
    host.follower.requestTimeline();
    // Without this the second answer would again carry a date in the past, and requests would go
    // on for as long as the context runs.
    host.provider.policy = TimelineReloadPolicy::never();
    runFor(50ms);
    EXPECT_EQ(host.provider.requests, 2);
}

TEST(TimelineFollower, a_request_waits_while_a_writer_holds_the_data_but_not_for_ever)
{
    ScriptedProvider provider;
    int shown = 0;
    bool writing = true;
    // A null pointer means the data cannot be read yet; a non-null one stands for the hold on it.
    auto hold = [&writing]() -> std::shared_ptr<void> {
        return writing ? nullptr : std::make_shared<int>(0);
    };
    // The 400 ms is the longest a request waits for the gate before it reads anyway.
    TimelineFollower follower{provider, TimelineProviderContext{}, "TavrinWidget",
                              [&shown](const TavrinWidgetEntry&) { ++shown; },
                              TimelineFollower::ReadGate{hold, 400ms}};
    follower.requestTimeline();
    runFor(150ms);
    EXPECT_EQ(provider.requests, 0) << "read while the writer held the data";
    writing = false;
    // Nothing tells the follower that the writer is done, so it has to try the gate again by
    // itself.
    runFor(150ms);
    EXPECT_EQ(provider.requests, 1) << "never read once the writer was done";
    EXPECT_EQ(shown, 1);

    // A writer that stops while holding it is waited for only so long.
    writing = true;
    follower.reloadTimelines("TavrinWidget");
    // 200 ms is within the limit of 400; the next run brings the total to 600, past it, with the
    // gate still shut.
    runFor(200ms);
    EXPECT_EQ(provider.requests, 1);
    runFor(400ms);
    EXPECT_EQ(provider.requests, 2) << "a stuck writer froze the widget";
}

TEST(TimelineFollower, a_read_that_throws_leaves_the_widget_up_with_one_line)
{
    class ThrowingProvider final : public TimelineProvider<TavrinWidgetEntry> {
    public:
        TavrinWidgetEntry placeholder(const TimelineProviderContext&) const override
        {
            return {currentDate(), TavrinWidgetState::waitingForApp()};
        }
        void getSnapshot(const TimelineProviderContext& context,
                         const SnapshotCompletion& completion) const override
        {
            completion(placeholder(context));
        }
        void getTimeline(const TimelineProviderContext&, const TimelineCompletion&) const override
        {
            // Thrown before the completion is called, so there is no entry to show.
            throw std::bad_alloc();
        }
    } provider;
    int shown = 0;
    TimelineFollower follower{provider, TimelineProviderContext{}, "TavrinWidget",
                              [&shown](const TavrinWidgetEntry&) { ++shown; }};
    ::testing::internal::CaptureStderr();
    // The exception must end inside this call; if it escaped, the test would fail here.
    follower.requestTimeline();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(said, "tavrin-widget host: cannot read the widget's timeline: std::bad_alloc\n");
}
