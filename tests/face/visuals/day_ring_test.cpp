/*
 * Checks the day ring: a track circle, an arc for the share of habits done, and one mark in the
 * centre. The counts done and due set both the arc and the mark, which is a moon, a tick or a
 * percentage. Percentages depend on the number locale, so tests that read them fix LC_ALL first.
 */
#include "face/visuals/day_ring.hpp"

#include "inspected_view.hpp"
#include "support/scoped_environment_variable.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;
using tavrin::testing::ScopedEnvironmentVariable;

namespace {

json dayRingAt(std::int64_t done, std::int64_t due, double side = 56)
{
    return rootOf(DayRing{snapshotWith({}, done, due), side});
}

// GoogleTest builds a new fixture for each test, so the variable is set before the test body runs
// and the member is destroyed after it.
class DayRingInEnglish : public ::testing::Test {
    ScopedEnvironmentVariable m_locale{"LC_ALL", "en_US.UTF-8"};
};

} // namespace

TEST_F(DayRingInEnglish, centre_mark_and_arc_follow_done_and_due)
{
    struct Case {
        std::int64_t done;
        std::int64_t due;
        double arc;
        std::string mark; // a symbol name, or the text shown
    };
    // With nothing due the arc is 0 and the moon shows, even for 3 done. Otherwise the share is
    // done / due, capped at 1 but not at 0: 5 / 4 becomes 1 and gets the tick, while 2 / -1 stays
    // -2 and reads "-200%". 0 / -1 is negative zero, which the formatter prints with its sign.
    const Case cases[] = {
        {3, 0, 0, "moon.zzz"},  {0, 0, 0, "moon.zzz"},  {4, 4, 1, "checkmark"},
        {5, 4, 1, "checkmark"}, {1, 3, 1.0 / 3, "33%"}, {0, 3, 0, "0%"},
        {2, 3, 2.0 / 3, "67%"}, {0, -1, -0.0, "-0%"},   {2, -1, -2, "-200%"},
        {-1, 4, -0.25, "-25%"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(::testing::Message() << item.done << " of " << item.due);
        const json root = dayRingAt(item.done, item.due);
        const auto circles = nodesOfType(root, "circle");
        ASSERT_EQ(circles.size(), 2u);
        // Circle 0 is the track and circle 1 the arc. The tolerance is needed for thirds and
        // treats -0.0 as 0, so only the text checks that sign.
        EXPECT_NEAR(circles[1]["trim"][1].get<double>(), item.arc, 1e-4);
        const auto images = nodesOfType(root, "image");
        const auto texts = nodesOfType(root, "text");
        // Images and texts are counted together, so a ring with both marks, or with neither,
        // fails.
        ASSERT_EQ(images.size() + texts.size(), 1u) << "one centre mark";
        if (!images.empty())
            EXPECT_EQ(images[0]["symbol"], item.mark);
        else
            EXPECT_EQ(texts[0]["text"], item.mark);
    }
}

TEST_F(DayRingInEnglish, sizes_follow_the_side)
{
    const json root = dayRingAt(1, 3, 56);
    EXPECT_EQ(root["type"], "frame");
    EXPECT_EQ(root["width"], 56);
    EXPECT_EQ(root["height"], 56);
    const auto circles = nodesOfType(root, "circle");
    EXPECT_NEAR(circles[0]["stroke"]["width"].get<double>(), 56.0 / 11, 1e-4);
    EXPECT_NEAR(circles[1]["stroke"]["width"].get<double>(), 56.0 / 11, 1e-4);

    const json percent = textNode(root, "33%");
    // 12.32 is 0.22 of the side 56. The tick below uses 0.3 of it, 16.8, and the moon 0.26, 14.56.
    EXPECT_EQ(percent["font"], json({{"size", 12.32},
                                     {"weight", "semibold"},
                                     {"design", "rounded"},
                                     {"monospacedDigit", true}}));
    EXPECT_EQ(percent["color"], "#18181B");

    const json check = nodesOfType(dayRingAt(4, 4), "image")[0];
    EXPECT_EQ(check["font"]["size"], 16.8);
    EXPECT_EQ(check["font"]["weight"], "bold");
    EXPECT_EQ(check["color"], "#65A30D");

    const json moon = nodesOfType(dayRingAt(0, 0), "image")[0];
    EXPECT_EQ(moon["font"]["size"], 14.56);
    EXPECT_EQ(moon["font"]["weight"], "semibold");
    EXPECT_EQ(moon["color"], "#52525B");
    EXPECT_TRUE(moon["drawn"]);
}

TEST(DayRing, percentage_follows_the_number_locale)
{
    const std::string nbsp = "\u00A0";
    {
        // The block ends the German setting before the English one is made, so the two never
        // overlap.
        ScopedEnvironmentVariable locale("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(percentText(0.5), "50" + nbsp + "%");
        EXPECT_EQ(percentText(1.0 / 3), "33" + nbsp + "%");
    }
    {
        ScopedEnvironmentVariable locale("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(percentText(0.5), "50%");
        // 0.5 percent lies halfway between 0 and 1 and goes to the even 0; 1.5 percent goes to the
        // even 2. Rounding halves up would give 1 for the first.
        EXPECT_EQ(percentText(0.005), "0%") << "ICU rounds half to even";
        EXPECT_EQ(percentText(0.015), "2%");
    }
}
