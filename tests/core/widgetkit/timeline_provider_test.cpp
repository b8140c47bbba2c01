/*
 * Checks how the host side asks a timeline provider for entries when the provider answers through
 * a completion callback. A counting provider calls back as often as its constructor argument says,
 * numbering each answer. The request functions turn that into one optional result, which the tests
 * read to see which answer was kept. A last test covers the reload policy values by themselves.
 */
#include "core/widgetkit/timeline_provider.hpp"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

struct DatedText {
    Date date;
    std::string text;
};

// Calls its completions as often as it is told to.
class CountingProvider final : public TimelineProvider<DatedText> {
public:
    explicit CountingProvider(int calls)
        : m_calls(calls)
    {
    }

    DatedText placeholder(const TimelineProviderContext&) const override
    {
        return {Date{}, "placeholder"};
    }
    void getSnapshot(const TimelineProviderContext& context,
                     const SnapshotCompletion& completion) const override
    {
        // The index goes into the text, so a test can tell the first answer from a later one; a
        // count of 0 never answers.
        for (int index = 0; index < m_calls; ++index)
            completion(DatedText{Date{}, (context.isPreview ? "preview " : "snapshot ") +
                                             std::to_string(index)});
    }
    void getTimeline(const TimelineProviderContext&,
                     const TimelineCompletion& completion) const override
    {
        for (int index = 0; index < m_calls; ++index)
            completion(Timeline<DatedText>{
                {DatedText{Date{}, std::to_string(index)}},
                TimelineReloadPolicy::after(Date{std::chrono::seconds(index)})});
    }

private:
    int m_calls;
};

} // namespace

TEST(TimelineProvider, the_host_takes_the_first_completion_and_notices_a_missing_one)
{
    TimelineProviderContext preview{WidgetFamily::systemMedium, {364, 170}, true};
    // The provider answers "preview 0" and then "preview 1"; the second must not replace the
    // first.
    auto entry = requestSnapshot(CountingProvider(2), preview);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text, "preview 0");

    auto timeline = requestTimeline(CountingProvider(2), TimelineProviderContext{});
    ASSERT_TRUE(timeline);
    ASSERT_EQ(timeline->entries.size(), 1u);
    EXPECT_EQ(timeline->entries[0].text, "0");
    EXPECT_EQ(timeline->policy, TimelineReloadPolicy::after(Date{}));

    // With no answer the result is empty, not a default entry.
    EXPECT_FALSE(requestSnapshot(CountingProvider(0), preview));
    EXPECT_FALSE(requestTimeline(CountingProvider(0), preview));
}

TEST(TimelineReloadPolicy, after_carries_its_date_and_never_has_none)
{
    Date date = distantFuture();
    EXPECT_EQ(TimelineReloadPolicy::after(date).reloadDate(), date);
    EXPECT_EQ(TimelineReloadPolicy::never().reloadDate(), std::nullopt);
    EXPECT_NE(TimelineReloadPolicy::after(date), TimelineReloadPolicy::never());
}
