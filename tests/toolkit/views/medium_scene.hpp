/*
 * Builds a sample widget from small view structs, each of which composes its content in body()
 * from plain values. Medium is the root: it places the ring and summary beside one Line per Row,
 * and each Line passes its Row on to a glyph tile and a toggle button. Nothing here computes
 * progress, so the rows, the fraction and the texts have to be kept in agreement by hand.
 */
#pragma once

#include "toolkit/views/button.hpp"
#include "toolkit/views/geometry.hpp"
#include "toolkit/views/image.hpp"
#include "toolkit/views/lists.hpp"
#include "toolkit/views/shape.hpp"
#include "toolkit/views/spacer.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"
#include "toolkit/views/view.hpp"

#include <cstdint>
#include <string>
#include <vector>

// A scene in the shape of the medium widget, written with the toolkit alone: a
// progress ring and a summary on the left, rows of a glyph tile, a name and a
// 22-point round control on the right, padded by 14.
namespace scene {

using namespace tavrin;
using namespace tavrin::ui;

// In each pair the first value goes with the white background and the second with the near-black
// one, so a new colour has to keep that order.
inline constexpr Color background = Color::dynamic(0xFFFFFF, 0x18181B);
inline constexpr Color foreground = Color::dynamic(0x18181B, 0xF4F4F5);
inline constexpr Color muted = Color::dynamic(0x52525B, 0xA1A1AA);
inline constexpr Color accent = Color::dynamic(0x65A30D, 0xC6F432);
inline constexpr Color onAccent = Color::dynamic(0xFFFFFF, 0x1A2400);
inline constexpr Color solid = Color::dynamic(0x0F7F73, 0x3FD1BE);
inline constexpr Color soft = Color::dynamic(0xDDF2EE, 0x123B37);

// The id serves twice, as the row's key in ForEach and as the habitID sent by its button. The
// symbol is a name for Image::systemName, and done selects the finished look.
struct Row {
    std::string id;
    std::string name;
    std::string symbol;
    bool done = false;
};

inline StrokeStyle lineStyle(double width, LineCap cap)
{
    StrokeStyle style;
    style.lineWidth = width;
    style.lineCap = cap;
    return style;
}

// The faint full circle is the track, and the trimmed one on top covers the given fraction of it,
// turned back a quarter so that it starts at the top. A stroke reaches half its width outside its
// path, hence the padding: at a width of 60 / 11, about 5.45, it takes 2.73 from each side and the
// ring's outer edge stays within its frame.
struct Ring {
    double fraction = 0;
    double lineWidth = 1;

    View body() const
    {
        return ZStack(
                   {
                       Circle().stroke(accent.opacity(0.18), lineStyle(lineWidth, LineCap::butt)),
                       Circle()
                           .trim(0, fraction)
                           .stroke(accent, lineStyle(lineWidth, LineCap::round))
                           .rotationEffect(Angle::degrees(-90)),
                   })
            .padding(lineWidth * 0.5);
    }
};

// Corner and symbol scale with the side: 20 gives a corner radius of 6 and a 10-point symbol.
struct Glyph {
    std::string symbol;
    double side = 20;

    View body() const
    {
        return ZStack({
                          RoundedRectangle(side * 0.3, RoundedCornerStyle::continuous).fill(soft),
                          Image::systemName(symbol)
                              .font(Font::system(side * 0.5, Font::Weight::semibold))
                              .foregroundStyle(solid),
                      })
            .frame(side, side);
    }
};

// A filled disc with a checkmark when done, otherwise an empty outline. strokeBorder draws inward,
// so the 1.5-point line stays within the 22-point frame. The button holds no text, which is why
// the row's name is given as its accessibility label.
struct Control {
    Row row;

    View body() const
    {
        // The day is a constant, so the action is the same on every run. Its type is spelled out
        // because a bare literal would be an int.
        ButtonAction action{"ToggleHabitIntent",
                            {{"habitID", row.id}, {"day", std::int64_t(20250301)}}};
        return Button(action,
                      ZStack({
                                 Circle().fill(row.done ? solid : Color::clear()),
                                 Circle().strokeBorder(row.done ? solid : muted.opacity(0.5), 1.5),
                                 If(row.done,
                                    [] {
                                        return Image::systemName("checkmark")
                                            .font(Font::system(10, Font::Weight::bold))
                                            .foregroundStyle(onAccent);
                                    }),
                             })
                          .frame(22, 22))
            .buttonStyle(PlainButtonStyle())
            .accessibilityLabel(row.name);
    }
};

// The glyph, the control, three gaps of 8 and the spacer's minimum of 4 take 20 + 22 + 24 + 4 = 70
// points; the name gets what is left, on one line, and is cut if it is longer.
struct Line {
    Row row;

    View body() const
    {
        return HStack(VerticalAlignment::center, 8,
                      {
                          Glyph{row.symbol, 20},
                          Text(row.name)
                              .font(Font::system(12, Font::Weight::medium))
                              .foregroundStyle(row.done ? muted : foreground)
                              .lineLimit(1),
                          Spacer(4),
                          Control{row},
                      });
    }
};

// The medium widget's size, in points, which the toolkit's tests lay the scene
// out in; the toolkit itself knows no family's size.
inline constexpr Size mediumSize{364, 170};

// Inside the padding the scene has 336 by 142 points. The left column takes 76 and the gap 14,
// which leaves 246 for the rows. Four rows of 22 with gaps of 7 need 109 in height, and the spacer
// below them takes up the rest. On the left the spacer pushes the summary to the bottom. The "50%"
// in the ring is a literal and does not follow fraction.
struct Medium {
    std::vector<Row> rows;
    std::string summary = "2 of 4 done";
    double fraction = 0.5;

    View body() const
    {
        return HStack(VerticalAlignment::top, 14,
                      {
                          VStack(HorizontalAlignment::leading, 6,
                                 {
                                     ZStack({
                                                Ring{fraction, 60.0 / 11},
                                                Text("50%")
                                                    .font(Font::system(13.2, Font::Weight::semibold,
                                                                       Font::Design::rounded))
                                                    .monospacedDigit()
                                                    .foregroundStyle(foreground),
                                            })
                                         .frame(60, 60),
                                     Spacer(0),
                                     Text(summary)
                                         .font(Font::system(11, Font::Weight::semibold))
                                         .foregroundStyle(muted),
                                 })
                              .frame(76, std::nullopt, Alignment::leading),
                          VStack(HorizontalAlignment::leading, 7,
                                 {
                                     ForEach(
                                         rows, [](const Row& row) { return row.id; },
                                         [](const Row& row) { return Line{row}; }),
                                     Spacer(0),
                                 }),
                      })
            .padding(14)
            .containerBackground(ContainerBackgroundPlacement::widget, Alignment::center,
                                 background)
            .widgetURL("tavrin://open");
    }
};

// Two of the four rows are done, which matches the default summary and fraction in Medium;
// changing one means changing the others. The third name is much the longest and is the one that
// tests the line limit. The symbols are among those the symbol tests require to be in the table.
inline std::vector<Row> sampleRows()
{
    return {
        {"A1", "Drink water", "drop.fill", true},
        {"B2", "Meditate", "brain.head.profile", false},
        {"C3", "Read 20 pages of a book that is long", "book.fill", false},
        {"D4", "Stretch", "figure.flexibility", true},
    };
}

} // namespace scene
