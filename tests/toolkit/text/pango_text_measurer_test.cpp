/*
 * Checks that a measurer keeps the texts it has set and reuses them when the answer would be the
 * same, with textsSet() as the count of real settings. Answers for a wrapping width are also
 * compared with those of a fresh measurer, so that reuse cannot change a size unnoticed.
 */
#include "toolkit/text/pango_text_measurer.hpp"

#include "toolkit/text/body_font.hpp"

#include <gtest/gtest.h>

using namespace tavrin::ui;
using tavrin::testing::bodyFont;

TEST(PangoTextMeasurer, sets_each_text_once_and_answers_again_from_that_setting)
{
    const PangoTextMeasurer measurer;
    const TextRequest ideal{"Read 20 pages", bodyFont, std::nullopt, 1};
    const auto idealSize = measurer.measure(ideal);
    EXPECT_EQ(measurer.textsSet(), 1u);
    EXPECT_EQ(measurer.measure(ideal), idealSize);
    EXPECT_EQ(measurer.textsSet(), 1u);

    // A line that fits a wider wrapping width is set the same there.
    const TextRequest wider{"Read 20 pages", bodyFont, idealSize.size.width + 40, 1};
    EXPECT_EQ(measurer.measure(wider), idealSize);
    EXPECT_EQ(measurer.textsSet(), 1u);
    EXPECT_EQ(PangoTextMeasurer().measure(wider), idealSize);

    // Narrower, or another text, font or limit, is set anew.
    const TextRequest narrower{"Read 20 pages", bodyFont, idealSize.size.width / 2, 1};
    const auto cut = measurer.measure(narrower);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut, PangoTextMeasurer().measure(narrower));
    EXPECT_EQ(measurer.textsSet(), 2u);
    // These three requests differ from the kept ones in font, in text, and in text and limit
    // together, so the count goes from 2 to 5.
    measurer.measure({"Read 20 pages", Font::system(13), std::nullopt, 1});
    measurer.measure({"Read 21 pages", bodyFont, std::nullopt, 1});
    measurer.measure({"Read 20 pages\nto the end", bodyFont, idealSize.size.width + 40, 2});
    EXPECT_EQ(measurer.textsSet(), 5u);
}
