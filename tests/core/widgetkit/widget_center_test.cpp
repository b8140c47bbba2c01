/*
 * Checks the object that passes widget reload requests to whichever sink is attached. A request
 * goes to the sink set at that moment, and setting an empty sink detaches it. The tests also cover
 * a sink that detaches itself while it runs, and calls from several threads.
 */
#include "core/widgetkit/widget_center.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace tavrin;

TEST(WidgetCenter, a_reload_reaches_the_attached_host_with_its_kind_and_is_dropped_without_one)
{
    WidgetCenter center;
    center.reloadTimelines("TavrinWidget"); // nobody listens yet

    std::vector<std::string> kinds;
    center.setReloadSink([&](std::string_view kind) { kinds.emplace_back(kind); });
    center.reloadTimelines("TavrinWidget");
    center.reloadTimelines("Other");
    // Requests made while detached are not queued, so the list ends up with just the two kinds
    // sent in between.
    center.setReloadSink({});
    center.reloadTimelines("TavrinWidget");

    EXPECT_EQ(kinds, (std::vector<std::string>{"TavrinWidget", "Other"}));
}

TEST(WidgetCenter, a_sink_may_detach_itself_and_reloads_may_come_from_many_threads)
{
    WidgetCenter center;
    int calls = 0;
    center.setReloadSink([&](std::string_view) {
        ++calls;
        // This replaces the sink while it is executing, so the centre must not hold a
        // non-recursive lock around the call.
        center.setReloadSink({});
    });
    center.reloadTimelines("TavrinWidget");
    center.reloadTimelines("TavrinWidget");
    EXPECT_EQ(calls, 1);

    std::atomic<int> counted = 0;
    center.setReloadSink([&](std::string_view) { ++counted; });
    std::vector<std::thread> threads;
    for (int index = 0; index < 8; ++index)
        threads.emplace_back([&] {
            for (int times = 0; times < 100; ++times)
                center.reloadTimelines("TavrinWidget");
        });
    for (auto& thread : threads)
        thread.join();
    // Eight threads with 100 reloads each give 800, so no request may be lost or merged.
    EXPECT_EQ(counted, 800);
}

TEST(WidgetCenter, shared_is_one_centre_for_the_process)
{
    EXPECT_EQ(&WidgetCenter::shared(), &WidgetCenter::shared());
}
