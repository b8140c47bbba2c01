/*
 * Tables of rows and columns go through one checker, which lays out a stack, then compares its
 * size and every child's frame with numbers worked out by hand. Together the cases fix how length
 * is shared: spacing comes off first, less flexible children are sized before more flexible ones,
 * and spacers take what is left but keep their minimum. The last test works on elements directly
 * instead of the checker. It holds the shortcut that reports a child's least length to the result
 * of really measuring that child at length zero.
 */
#include "layout_fixture.hpp"

#include "toolkit/views/button.hpp"
#include "toolkit/views/image.hpp"
#include "toolkit/views/lists.hpp"
#include "toolkit/views/shape.hpp"
#include "toolkit/views/spacer.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrin;
using namespace tavrin::ui;
using namespace layout_fixture;

namespace {

struct StackCase {
    std::string name;
    View view;
    ProposedSize proposal;
    // Expected size of the stack itself, which may exceed the proposal when the children overflow.
    Size size;
    // Expected child frames in stack order. A branch not taken has no entry, while each item of a
    // list has its own.
    std::vector<Rect> children;
};

// Runs the cases in order, tagging failures with the case name. A wrong child count returns from
// here and skips the rest of the table.
void checkStacks(const std::vector<StackCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto node = placed(c.view, c.proposal);
        expectFrame(node.frame, {0, 0, c.size.width, c.size.height});
        // Fatal, because the loop below indexes both lists with the same index.
        ASSERT_EQ(node.children.size(), c.children.size());
        for (std::size_t index = 0; index < c.children.size(); ++index)
            expectFrame(node.children[index].frame, c.children[index]);
    }
}

// 12-point text: 6 points a character, 15 a line.
View text(std::string content)
{
    return Text(std::move(content)).font(Font::system(12));
}

} // namespace

TEST(StackLayout, puts_spacing_between_neighbours_and_gives_spacers_what_is_left)
{
    // In the first case two gaps of 10 and the blocks of 30 and 22 use 72 of the 200 points, which
    // leaves 128 for the spacer. In the last case 80 + 30 already exceed 100, so the spacer stays
    // at 4 and the row answers 114.
    checkStacks({
        {"spacer absorbs the free length",
         HStack(VerticalAlignment::center, 10, {block(30, 10), Spacer(4), block(22, 22)}),
         {200.0, 50.0},
         {200, 22},
         {{0, 6, 30, 10}, {40, 11, 128, 0}, {178, 0, 22, 22}}},
        {"spacing is kept when nothing is free",
         VStack(HorizontalAlignment::leading, 7, {block(10, 10), block(10, 10), block(10, 10)}),
         {100.0, 100.0},
         {10, 44},
         {{0, 0, 10, 10}, {0, 17, 10, 10}, {0, 34, 10, 10}}},
        {"a stack holding a spacer takes the whole length",
         VStack(HorizontalAlignment::leading, 0, {block(10, 10), Spacer(0)}),
         {50.0, 100.0},
         {10, 100},
         {{0, 0, 10, 10}, {0, 10, 0, 90}}},
        {"a spacer keeps its minimum when the others overflow",
         HStack(VerticalAlignment::top, 0, {block(80, 10), Spacer(4), block(30, 10)}),
         {100.0, 10.0},
         {114, 10},
         {{0, 0, 80, 10}, {80, 0, 4, 0}, {84, 0, 30, 10}}},
    });
}

TEST(StackLayout, spacers_share_what_remains_each_at_least_its_minimum)
{
    // With 100 points, 80 are free and each spacer gets 40. With 60 points, 40 are free and an
    // even share of 20 would fall below the second minimum, so that spacer gets 30 and the first
    // one the remaining 10.
    checkStacks({
        {"even shares above both minimums",
         HStack(VerticalAlignment::top, 0, {Spacer(0), block(20, 10), Spacer(30)}),
         {100.0, 10.0},
         {100, 10},
         {{0, 0, 40, 0}, {40, 0, 20, 10}, {60, 0, 40, 0}}},
        {"a large minimum is served first, the other spacer gets the rest",
         HStack(VerticalAlignment::top, 0, {Spacer(0), block(20, 10), Spacer(30)}),
         {60.0, 10.0},
         {60, 10},
         {{0, 0, 10, 0}, {10, 0, 20, 10}, {30, 0, 30, 0}}},
    });
}

TEST(StackLayout, offers_length_from_the_least_flexible_child_to_the_most)
{
    // In the first case 80 less two gaps of 8, the block of 22 and the spacer's minimum of 4
    // leaves 38 for the text. Six characters of 6 points fit, so it takes 36 and the spacer grows
    // to 6. In the second case "ab" takes 12, and the long text fits 14 characters into the
    // remaining 88, which makes it 84 wide on two lines. The third case swaps the children and
    // expects the same sizes; an even split of 50 for the long text would have given it 48.
    checkStacks({
        {"a name may take all but the control and the spacer's minimum",
         HStack(VerticalAlignment::center, 8,
                {text("abcdefghij").lineLimit(1), Spacer(4), block(22, 22)}),
         {80.0, 40.0},
         {80, 22},
         {{0, 3.5, 36, 15}, {44, 11, 6, 0}, {58, 0, 22, 22}}},
        {"the less flexible text is sized first",
         HStack(VerticalAlignment::top, 0, {text("ab"), text("abcdefghijklmnopqrstuvwxyz")}),
         {100.0, 100.0},
         {96, 30},
         {{0, 0, 12, 15}, {12, 0, 84, 30}}},
        {"the long text is sized last although it comes first",
         HStack(VerticalAlignment::top, 0, {text("abcdefghijklmnopqrstuvwxyz"), text("ab")}),
         {100.0, 100.0},
         {96, 30},
         {{0, 0, 84, 30}, {84, 0, 12, 15}}},
        {"equally flexible children share in order",
         HStack(VerticalAlignment::top, 0,
                {View(Color::srgb(0)), View(Color::srgb(0)), View(Color::srgb(0))}),
         {90.0, 10.0},
         {90, 10},
         {{0, 0, 30, 10}, {30, 0, 30, 10}, {60, 0, 30, 10}}},
    });
}

TEST(StackLayout, aligns_children_across_its_axis)
{
    // Blocks of unequal width make the alignment visible: the stack is as wide as the wider one,
    // so the narrower moves by 0, 10 or 20 points.
    auto column = [](HorizontalAlignment alignment) {
        return VStack(alignment, 0, {block(40, 10), block(20, 10)});
    };
    // The same pair turned on its side, so the shorter block moves vertically.
    auto row = [](VerticalAlignment alignment) {
        return HStack(alignment, 0, {block(10, 40), block(10, 20)});
    };
    checkStacks({
        {"leading",
         column(HorizontalAlignment::leading),
         {100.0, 100.0},
         {40, 20},
         {{0, 0, 40, 10}, {0, 10, 20, 10}}},
        {"centre",
         column(HorizontalAlignment::center),
         {100.0, 100.0},
         {40, 20},
         {{0, 0, 40, 10}, {10, 10, 20, 10}}},
        {"trailing",
         column(HorizontalAlignment::trailing),
         {100.0, 100.0},
         {40, 20},
         {{0, 0, 40, 10}, {20, 10, 20, 10}}},
        {"top",
         row(VerticalAlignment::top),
         {100.0, 100.0},
         {20, 40},
         {{0, 0, 10, 40}, {10, 0, 10, 20}}},
        {"centre",
         row(VerticalAlignment::center),
         {100.0, 100.0},
         {20, 40},
         {{0, 0, 10, 40}, {10, 10, 10, 20}}},
        {"bottom",
         row(VerticalAlignment::bottom),
         {100.0, 100.0},
         {20, 40},
         {{0, 0, 10, 40}, {10, 20, 10, 20}}},
    });
}

TEST(StackLayout, answers_ideal_sizes_to_an_unspecified_proposal)
{
    // Without a proposed length the column is 12 + 5 + 15 + 5 + 0 = 37 high, and its width is the
    // four characters of 6 points. The spacer of length zero still counts as a child and has
    // spacing before it.
    checkStacks({
        {"spacers take their minimum, texts their single line",
         VStack(HorizontalAlignment::leading, 5, {Spacer(12), text("abcd"), Spacer(0)}),
         ProposedSize::unspecified(),
         {24, 37},
         {{0, 0, 0, 12}, {0, 17, 24, 15}, {0, 37, 0, 0}}},
        {"an empty stack takes nothing",
         VStack(HorizontalAlignment::leading, 5, {}),
         {50.0, 50.0},
         {0, 0},
         {}},
    });
}

TEST(StackLayout, lists_and_conditionals_add_only_their_own_children)
{
    const std::vector<int> heights{10, 20};
    // The untaken branch leaves two blocks and one gap, 10 + 10 + 10 = 30; had it counted as an
    // empty child, a second gap would make 40. In the second case the branch and the two list
    // items are three neighbours: 10 + 10 + 10 + 10 + 20 = 60.
    checkStacks({
        {"a branch not taken adds no spacing",
         VStack(HorizontalAlignment::leading, 10,
                {block(5, 10), If(false, block(5, 10)), block(5, 10)}),
         {50.0, 100.0},
         {5, 30},
         {{0, 0, 5, 10}, {0, 20, 5, 10}}},
        {"a taken branch and a list join the stack one by one",
         VStack(HorizontalAlignment::leading, 10,
                {If(true, [] { return block(5, 10); }),
                 ForEach(heights, [](int height) { return block(5, height); })}),
         {50.0, 100.0},
         {5, 60},
         {{0, 0, 5, 10}, {0, 20, 5, 10}, {0, 40, 5, 20}}},
    });
}

TEST(StackLayout, a_divider_is_a_line_across_its_stack)
{
    // The divider is 1 point thick along the stack and takes the full proposal across it, so it
    // widens the column to 80 although the block needs 10.
    checkStacks({
        {"in a column",
         VStack(HorizontalAlignment::leading, 0, {block(10, 10), Divider()}),
         {80.0, 50.0},
         {80, 11},
         {{0, 0, 10, 10}, {0, 10, 80, 1}}},
        {"in a row",
         HStack(VerticalAlignment::top, 0, {block(10, 10), Divider()}),
         {50.0, 30.0},
         {11, 30},
         {{0, 0, 10, 10}, {10, 0, 1, 30}}},
    });
}

TEST(StackLayout, a_least_length_known_without_measuring_is_the_one_measuring_gives)
{
    // Stacks skip measuring a child at no length where the child knows what
    // it would answer; each view here must answer just that, or be measured.
    const Text text = Text("Read twenty pages");
    // The checks at the end pick views 10, 11 and 12 by index, so new views belong at the end of
    // this list. Negative padding, spacing and spacer lengths are included because they could push
    // a summed length below zero.
    const std::vector<View> views{
        text,
        text.padding(6),
        text.padding(-3),
        text.frame(40, std::nullopt),
        text.frame(fillingWidth),
        text.frame(FlexibleFrame{.minWidth = 12, .maxWidth = 80, .minHeight = {}, .maxHeight = {}}),
        Button(ButtonAction{"Toggle", {}}, text).accessibilityLabel("read"),
        Image::systemName("drop.fill"),
        View(Circle()).frame(20, 20),
        ZStack({Circle(), text, Spacer(8)}),
        HStack(VerticalAlignment::center, 4, {text, Spacer(5), Divider(), Color::srgb(0)}),
        VStack(HorizontalAlignment::leading, 2, {text, Spacer(3), text.padding(4), Divider()}),
        HStack(VerticalAlignment::center, -2, {text, text}),
        VStack(HorizontalAlignment::leading, 2, {text, Spacer(-4)}),
    };
    static const FixedTextMeasurer measurer;
    for (std::size_t index = 0; index < views.size(); ++index) {
        for (const Axis axis : {Axis::horizontal, Axis::vertical}) {
            // The least length must hold whatever is proposed across the axis: nothing, zero or 30
            // points. An absent value is shown as -1 in the failure message.
            for (const std::optional<double> cross : {std::optional<double>(), {0.0}, {30.0}}) {
                SCOPED_TRACE(testing::Message() << "view " << index << ", axis " << int(axis)
                                                << ", across " << cross.value_or(-1));
                WidgetValues values;
                auto element = makeElement(views[index], {}, measurer, values);
                const auto least = element->leastLength(axis);
                // An empty answer means the child has to be measured and passes here. A given
                // answer must match exactly, without tolerance, because it stands in for the
                // measured one.
                if (least)
                    EXPECT_EQ(*least,
                              along(axis, element->sizeThatFits(makeProposal(axis, 0.0, cross))));
            }
        }
    }
    // The cases a stack needs most are answered without measuring.
    WidgetValues values;
    // Three gaps of 4, the spacer's 5 and the divider's 1 make 18; the text and the colour add
    // nothing at zero length.
    EXPECT_EQ(makeElement(views[10], {}, measurer, values)->leastLength(Axis::horizontal), 18.0);
    // Across a column the widest child decides: the padded text needs 4 + 4 = 8 even when its text
    // has no width.
    EXPECT_EQ(makeElement(views[11], {}, measurer, values)->leastLength(Axis::horizontal), 8.0);
    // With negative spacing the row gives no answer, so its caller must measure it.
    EXPECT_FALSE(makeElement(views[12], {}, measurer, values)->leastLength(Axis::horizontal));
}
