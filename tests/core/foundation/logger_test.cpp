/*
 * Sends errors through a Logger, first into a sink given by the test, then through the default
 * output, where standard error is captured.
 */
#include "core/foundation/logger.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

using namespace tavrin;

TEST(Logger, hands_each_error_to_its_sink_with_subsystem_and_category)
{
    // The sink holds this list by reference, so it is declared before the logger and outlives it.
    std::vector<LogRecord> records;
    Logger log{"app.tavrin.Tavrin", "widget",
               [&](const LogRecord& record) { records.push_back(record); }};
    log.error("Could not park a widget press: Not a directory");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (LogRecord{"app.tavrin.Tavrin", "widget",
                                     "Could not park a widget press: Not a directory"}));
}

TEST(Logger, without_a_journal_a_message_is_one_line_on_standard_error)
{
    // Where a journal socket exists the message goes there instead; this
    // checks the fallback only where it applies.
    if (::access("/run/systemd/journal/socket", W_OK) == 0)
        GTEST_SKIP() << "a journal is listening";
    Logger log{"app.tavrin.Tavrin", "widget"};
    ::testing::internal::CaptureStderr();
    // The line break inside the message becomes a space, so one message cannot pass for two log
    // lines.
    log.error("first\nsecond");
    auto written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "tavrin-widget[app.tavrin.Tavrin:widget] error: first second\n");
}
