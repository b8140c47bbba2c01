/*
 * Holds the Pango measurer and the fixed measurer to one rule: a line limit counts lines over the
 * whole text, whether they come from wrapping or from a line break inside it. Each test sends the
 * same fitText calls through both measurers and checks the line count and truncation, and the size
 * where a text is cut.
 */
#include "toolkit/text/body_font.hpp"
#include "toolkit/text/fixed_text_measurer.hpp"
#include "toolkit/text/pango_text_measurer.hpp"
#include "toolkit/text/text_fitting.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tavrin::ui;
using tavrin::testing::bodyFont;

namespace {

// Every way Pango starts a new paragraph, and the line separator.
const char* const lineBreaks[] = {"\n", "\r", "\r\n", "\u2029", "\u2028"};

std::string named(const char* lineBreak)
{
    return std::string("x") + lineBreak + "y";
}

// Layout tests use the fixed measurer and the widget the Pango one: both keep the rule.
struct Measurers {
    // The array holds the addresses of the two members beside it, so a copied Measurers would
    // still point at the original's.
    PangoTextMeasurer pango;
    FixedTextMeasurer fixed;
    const TextMeasurer* const both[2] = {&pango, &fixed};
};

} // namespace

TEST(LineLimit, counts_the_lines_of_the_whole_text_so_a_line_break_cannot_add_one)
{
    Measurers measurers;
    for (const TextMeasurer* measurer : measurers.both) {
        // One plain line gives the height that a cut text has to match exactly and the width that
        // its ellipsis has to exceed.
        const auto oneLine = fitText(*measurer, "x", bodyFont, {200.0, 100.0}, {1, 1});
        for (const char* lineBreak : lineBreaks) {
            SCOPED_TRACE(::testing::PrintToString(std::string(lineBreak)));
            for (const ProposedSize proposal :
                 {ProposedSize{200.0, 100.0}, ProposedSize::unspecified()}) {
                const auto cut = fitText(*measurer, named(lineBreak), bodyFont, proposal, {1, 1});
                EXPECT_EQ(cut.lineCount, 1);
                EXPECT_TRUE(cut.truncated) << "the first line ends in an ellipsis";
                EXPECT_DOUBLE_EQ(cut.size.height, oneLine.size.height);
                EXPECT_GT(cut.size.width, oneLine.size.width) << "room for the ellipsis";
            }
            // Eight one-letter lines under a limit of two must keep two, so the height is twice
            // that of one line. A limit applied to each paragraph on its own would let all eight
            // through.
            const auto eight = std::string("a") + lineBreak + "b" + lineBreak + "c" + lineBreak +
                               "d" + lineBreak + "e" + lineBreak + "f" + lineBreak + "g" +
                               lineBreak + "h";
            const auto two = fitText(*measurer, eight, bodyFont, {200.0, 100.0}, {2, 1});
            EXPECT_EQ(two.lineCount, 2);
            EXPECT_TRUE(two.truncated);
            EXPECT_DOUBLE_EQ(two.size.height, 2 * oneLine.size.height);
            const auto free = fitText(*measurer, named(lineBreak), bodyFont, {200.0, 100.0}, {});
            EXPECT_EQ(free.lineCount, 2) << "without a limit a line break still starts a line";
            EXPECT_FALSE(free.truncated);
        }
    }
}

// U+0085 differs from the breaks in lineBreaks: both measurers leave it inside the line, so x and
// y share one line even without a limit, and nothing is cut.
TEST(LineLimit, next_line_is_set_within_its_line_by_both_measurers)
{
    Measurers measurers;
    for (const TextMeasurer* measurer : measurers.both) {
        const auto set = fitText(*measurer, named("\u0085"), bodyFont, {200.0, 100.0}, {1, 1});
        EXPECT_EQ(set.lineCount, 1);
        EXPECT_FALSE(set.truncated);
        EXPECT_EQ(fitText(*measurer, named("\u0085"), bodyFont, {200.0, 100.0}, {}).lineCount, 1);
    }
}

TEST(LineLimit, the_last_line_kept_is_cut_to_the_width_with_its_ellipsis)
{
    Measurers measurers;
    const std::string longFirst = "Read twenty pages of a long book\nthen sleep";
    for (const TextMeasurer* measurer : measurers.both) {
        // The first line is too wide for 60 and also has a line after it, so both reasons for an
        // ellipsis meet in one cut.
        const auto cut = fitText(*measurer, longFirst, bodyFont, {60.0, 100.0}, {1, 1});
        EXPECT_EQ(cut.lineCount, 1);
        EXPECT_TRUE(cut.truncated);
        EXPECT_LE(cut.size.width, 60);
        EXPECT_GT(cut.size.width, 40) << "the line is filled before it is cut";
    }
}
