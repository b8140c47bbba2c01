/*
 * Checks a count of the sources attached to GLib's default main context. The context is never
 * iterated here, so the count changes through adding and removing alone. Each test compares counts
 * with one another, since other code may have sources there already.
 */
#include "host/main_context_sources.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <vector>

using tavrin::host::MainContextSources;

namespace {

gboolean never(gpointer)
{
    return G_SOURCE_CONTINUE;
}

} // namespace

TEST(MainContextSources, counts_sources_added_and_removed_between_counts)
{
    MainContextSources sources;
    const std::size_t before = sources.count();

    std::vector<guint> added;
    // An hour's delay keeps these timers from coming due during the test.
    for (int index = 0; index < 5; ++index)
        added.push_back(g_timeout_add_seconds(3600, &never, nullptr));
    EXPECT_EQ(sources.count(), before + 5);

    // Removed ones, old and new alike, leave the count; one added since joins it.
    g_source_remove(added[0]);
    g_source_remove(added[4]);
    const guint later = g_idle_add(&never, nullptr);
    // Five added, two removed and one idle source added: 5 - 2 + 1 = 4.
    EXPECT_EQ(sources.count(), before + 4);
    // The markers each count takes leave nothing behind.
    EXPECT_EQ(sources.count(), before + 4);

    for (const guint source : {added[1], added[2], added[3], later})
        g_source_remove(source);
    EXPECT_EQ(sources.count(), before);
}

TEST(MainContextSources, a_source_living_since_before_the_first_count_is_counted)
{
    const guint early = g_timeout_add_seconds(3600, &never, nullptr);
    MainContextSources sources;
    const std::size_t with = sources.count();
    g_source_remove(early);
    EXPECT_EQ(sources.count(), with - 1);
}
