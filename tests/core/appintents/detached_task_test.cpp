/*
 * Runs work through detachedTask and checks from the calling thread that its future may be dropped
 * early, and that a kept future delivers the work's value or its exception.
 */
#include "core/appintents/detached_task.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>

using namespace tavrin;
using namespace std::chrono_literals;

TEST(DetachedTask, runs_off_the_callers_thread_and_dropping_the_future_does_not_wait)
{
    // A drop that waited for the task would hang the test, because the latch is opened only after
    // the inner scope has ended.
    std::latch release(1);
    std::promise<std::thread::id> ranOn;
    auto finished = ranOn.get_future();
    {
        auto dropped = detachedTask([&] {
            release.wait();
            ranOn.set_value(std::this_thread::get_id());
        });
    }
    // Still blocked on the latch: reaching this line shows the drop did not wait.
    EXPECT_EQ(finished.wait_for(0s), std::future_status::timeout);
    release.count_down();
    EXPECT_NE(finished.get(), std::this_thread::get_id());
}

TEST(DetachedTask, hands_back_the_result_or_the_exception)
{
    EXPECT_EQ(detachedTask([] { return 42; }).get(), 42);
    auto failing = detachedTask([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
}
