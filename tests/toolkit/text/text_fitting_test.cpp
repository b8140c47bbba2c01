/*
 * Checks how fitText turns a text, a proposed size and limits into a size, a line count, a font
 * scale and a truncation flag. The RealFonts tests go through Pango, so they compare results with
 * the same text's ideal size or allow a tolerance. The last test uses the fixed measurer, whose
 * simple metrics let every field be stated in advance.
 */
#include "toolkit/text/text_fitting.hpp"

#include "toolkit/text/body_font.hpp"
#include "toolkit/text/fixed_text_measurer.hpp"
#include "toolkit/text/pango_text_measurer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrin;
using namespace tavrin::ui;
using tavrin::testing::bodyFont;

namespace {

// GoogleTest builds a new fixture for each test, so no test sees texts already set by another. The
// default limits leave the number of lines open and give no factor to shrink by.
class RealFonts : public ::testing::Test {
protected:
    TextFit fit(std::string_view text, ProposedSize proposal, TextLimits limits = {},
                Font font = bodyFont)
    {
        return fitText(measurer, text, font, proposal, limits);
    }

    PangoTextMeasurer measurer;
};

} // namespace

TEST_F(RealFonts, an_unspecified_or_unbounded_width_sets_one_line_at_the_ideal_size)
{
    const auto ideal = fit("Read 20 pages of a book", ProposedSize::unspecified());
    EXPECT_EQ(ideal.lineCount, 1);
    EXPECT_FALSE(ideal.truncated);
    // Inter's line is about 1.21 of its size; twelve points of text are well over 100 wide.
    EXPECT_NEAR(ideal.size.height, 12 * 1.21, 0.3);
    EXPECT_GT(ideal.size.width, 100);
    EXPECT_EQ(fit("Read 20 pages of a book", {infinity, infinity}).size, ideal.size);
    // A bounded width that the line already fits changes nothing: the answer is the ideal width,
    // not the wider proposal.
    EXPECT_EQ(fit("Read 20 pages of a book", {ideal.size.width + 1, 100.0}).size, ideal.size);
}

// At 0.7 of the ideal width the text needs exactly two lines. The answered width is that of the
// longer line, so it may fall below the proposal, but not as low as 0.4 of the ideal.
TEST_F(RealFonts, wraps_at_word_boundaries_when_narrower_and_answers_the_width_it_uses)
{
    const auto ideal = fit("Read 20 pages of a book", ProposedSize::unspecified());
    const double width = ideal.size.width * 0.7;
    const auto wrapped = fit("Read 20 pages of a book", {width, 200.0});
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_FALSE(wrapped.truncated);
    EXPECT_LE(wrapped.size.width, width);
    EXPECT_GT(wrapped.size.width, ideal.size.width * 0.4);
    EXPECT_NEAR(wrapped.size.height, 2 * ideal.size.height, 0.01);
}

TEST_F(RealFonts, a_line_limit_truncates_with_an_ellipsis_instead_of_wrapping)
{
    const auto ideal = fit("Read 20 pages of a book", ProposedSize::unspecified());
    const double width = ideal.size.width * 0.6;
    const auto cut = fit("Read 20 pages of a book", {width, 200.0}, {1, 1});
    EXPECT_EQ(cut.lineCount, 1);
    EXPECT_TRUE(cut.truncated);
    EXPECT_LE(cut.size.width, width);
    EXPECT_NEAR(cut.size.height, ideal.size.height, 0.01);

    const auto fitting = fit("Read", {width, 200.0}, {1, 1});
    EXPECT_FALSE(fitting.truncated);
}

TEST_F(RealFonts, a_proposed_height_drops_the_lines_it_cannot_hold)
{
    const std::string text = "one two three four five six seven eight nine ten";
    const auto ideal = fit(text, ProposedSize::unspecified());
    // Lines of at most 1/3.5 of the full width force at least four of them, which the assertion
    // below confirms, so that an answer of two is certain to be a cut.
    const double width = ideal.size.width / 3.5;
    const auto all = fit(text, {width, infinity});
    ASSERT_GE(all.lineCount, 4);
    const auto two = fit(text, {width, ideal.size.height * 2.5});
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_TRUE(two.truncated);
    // One line is the minimum: a height of 1 point holds none, yet the first line is kept and
    // marked as truncated.
    const auto tiny = fit(text, {width, 1.0});
    EXPECT_EQ(tiny.lineCount, 1);
    EXPECT_TRUE(tiny.truncated);
}

TEST_F(RealFonts, a_minimum_scale_factor_shrinks_the_font_before_it_is_cut_or_a_word_broken)
{
    const Font small = Font::system(9, Font::Weight::semibold, Font::Design::rounded);
    const auto ideal = fit("12.5k", ProposedSize::unspecified(), {}, small);
    // The text is 15 percent too wide, so a scale between 0.8 and 0.9 is enough, well above the
    // minimum of 0.7 used below.
    const ProposedSize slightlyNarrow{ideal.size.width * 0.85, 19.5};

    const auto shrunk = fit("12.5k", slightlyNarrow, {std::nullopt, 0.7}, small);
    EXPECT_FALSE(shrunk.truncated);
    EXPECT_EQ(shrunk.lineCount, 1);
    EXPECT_LT(shrunk.fontScale, 0.9);
    EXPECT_GE(shrunk.fontScale, 0.8);
    EXPECT_LE(shrunk.size.width, *slightlyNarrow.width);

    const auto withoutFactor = fit("12.5k", slightlyNarrow, {}, small);
    EXPECT_TRUE(withoutFactor.truncated) << "one line of the full size fits the height";
    EXPECT_EQ(withoutFactor.fontScale, 1);

    // Half the width would need a scale of about 0.5. Shrinking stops at the minimum of 0.7, and
    // what still does not fit is cut.
    const auto tooNarrow = fit("12.5k", {ideal.size.width * 0.5, 19.5}, {1, 0.7}, small);
    EXPECT_TRUE(tooNarrow.truncated);
    EXPECT_EQ(tooNarrow.fontScale, 0.7);
}

TEST_F(RealFonts, monospaced_digits_give_every_digit_the_same_advance)
{
    const Font tabular = Font::system(20, Font::Weight::semibold).withMonospacedDigit();
    EXPECT_NEAR(fit("1111", ProposedSize::unspecified(), {}, tabular).size.width,
                fit("0000", ProposedSize::unspecified(), {}, tabular).size.width, 0.01);
    // Without tabular digits four ones are more than a point narrower than four zeros, which
    // proves that the equality above comes from withMonospacedDigit and not from the face itself.
    EXPECT_LT(fit("1111", ProposedSize::unspecified(), {}, Font::system(20, Font::Weight::semibold))
                  .size.width,
              fit("0000", ProposedSize::unspecified(), {}, Font::system(20, Font::Weight::semibold))
                      .size.width -
                  1);
}

TEST_F(RealFonts, symbols_take_a_square_of_their_point_size)
{
    // The height is the point size itself, unlike text, whose line is about 1.21 times its size.
    const auto box = measurer.measureSymbol("\xee\xa1\xb6", 12);
    EXPECT_NEAR(box.width, 12, 0.01);
    EXPECT_NEAR(box.height, 12, 0.01);
}

TEST(FixedMeasurerFit, gives_the_exact_numbers_layout_tests_rely_on)
{
    // The expected fit lists size, wrapping width, maximum lines, font scale, line count and
    // truncation in that order; a maximum of 0 means that no limit applies.
    struct Case {
        std::string text;
        ProposedSize proposal;
        TextLimits limits;
        TextFit expected;
    };
    // In 30 points six characters fit, so "abcd efgh" breaks at the space into two lines, the
    // wider being 4 * 5 = 20. A height of 20 holds 20 / 12.5 = 1.6 lines, hence one line and a
    // cut. In 40 points its nine characters need a smaller font: scale 0.88 gives 9 * 4.4 = 39.6,
    // while 0.89 would give 40.05.
    const FixedTextMeasurer measurer;
    // A 10-point character is 5 wide, a line 12.5 high.
    const std::vector<Case> cases{
        {"abcd efgh", ProposedSize::unspecified(), {}, {{45, 12.5}, std::nullopt, 0, 1, 1, false}},
        {"abcd efgh", {30.0, 100.0}, {}, {{20, 25}, 30.0, 0, 1, 2, false}},
        {"abcd efgh", {30.0, 100.0}, {1, 1}, {{30, 12.5}, 30.0, 1, 1, 1, true}},
        {"abcd efgh", {30.0, 20.0}, {}, {{30, 12.5}, 30.0, 1, 1, 1, true}},
        {"abcd efgh", {40.0, 12.0}, {1, 0.5}, {{39.6, 11}, 40.0, 1, 0.88, 1, false}},
        {"", ProposedSize::unspecified(), {}, {{0, 12.5}, std::nullopt, 0, 1, 1, false}},
        {"abcdefgh", {30.0, 100.0}, {}, {{30, 25}, 30.0, 0, 1, 2, false}},
        {"abcdefgh", {30.0, 100.0}, {std::nullopt, 0.5}, {{30, 9.375}, 30.0, 0, 0.75, 1, false}},
        {"a", {0.0, 100.0}, {}, {{0, 12.5}, 0.0, 0, 1, 1, false}},
        {"abc", {0.0, 100.0}, {1, 0.5}, {{0, 6.25}, 0.0, 1, 0.5, 1, true}},
    };
    // The eight letters of "abcdefgh" are broken as 6 and 2 when no shrinking is allowed, but with
    // a minimum of 0.5 they stay whole at 30 / 40 = 0.75. At zero width a text still takes one
    // line, and the scale falls no lower than its minimum, giving a height of 12.5 * 0.5 = 6.25.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto fit = fitText(measurer, c.text, Font::system(10), c.proposal, c.limits);
        EXPECT_NEAR(fit.size.width, c.expected.size.width, 1e-9);
        EXPECT_NEAR(fit.size.height, c.expected.size.height, 1e-9);
        EXPECT_EQ(fit.wrapWidth, c.expected.wrapWidth);
        EXPECT_EQ(fit.maxLines, c.expected.maxLines);
        EXPECT_NEAR(fit.fontScale, c.expected.fontScale, 1e-9);
        EXPECT_EQ(fit.lineCount, c.expected.lineCount);
        EXPECT_EQ(fit.truncated, c.expected.truncated);
    }
}
