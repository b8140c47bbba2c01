/*
 * Lays out one habit as a row: glyph, name, gap and the control for `day`. The spacer, at least 4
 * wide, takes the free width and so keeps the control at the trailing edge. An open habit's name
 * has the full colour, other states mute it, and a skipped one is struck through as well.
 */
#include "visuals/habit_line.hpp"

#include "palette/palette.hpp"
#include "platform/ui/views/spacer.hpp"
#include "platform/ui/views/stacks.hpp"
#include "platform/ui/views/text.hpp"
#include "visuals/habit_control.hpp"
#include "visuals/habit_glyph.hpp"

namespace tavrin {

ui::View HabitLine::body() const
{
    using namespace ui;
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
