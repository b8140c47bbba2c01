/*
 * Lays out one habit as a row and lets the name's look follow the state: open is drawn in the full
 * text colour, the other states are muted, and skipped is also struck through.
 */
#include "face/visuals/habit_line.hpp"

#include "core/palette/palette.hpp"
#include "face/visuals/habit_control.hpp"
#include "face/visuals/habit_glyph.hpp"
#include "toolkit/views/spacer.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

namespace tavrin {

ui::View HabitLine::body() const
{
    using namespace ui;
    // The name keeps to one line, and the spacer, at least 4 points wide, takes the spare room and
    // pushes the control to the trailing end.
    return HStack(VerticalAlignment::center, 8,
                  {
                      HabitGlyph{habit, 20},
                      Text(habit.name)
                          .font(Font::system(12, Font::Weight::medium))
                          .foregroundStyle(habit.state == WidgetHabit::State::open
                                               ? Palette::foreground()
                                               : Palette::mutedForeground())
                          .strikethrough(habit.state == WidgetHabit::State::skipped)
                          .lineLimit(1),
                      Spacer(4),
                      HabitControl{habit, day},
                  });
}

} // namespace tavrin
