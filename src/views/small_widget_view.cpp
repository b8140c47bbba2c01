/*
 * Lays out the small widget as a left-aligned column: the day's ring, a summary line and, when
 * something is left to do, a row with the next habit. The spacer after the ring takes the free
 * height and so pushes the text to the bottom. `body` asks `nextHabit` once and uses that answer
 * both for the condition and for the row.
 */
#include "views/small_widget_view.hpp"

#include "palette/palette.hpp"
#include "platform/ui/views/lists.hpp"
#include "platform/ui/views/proposed_size.hpp"
#include "platform/ui/views/spacer.hpp"
#include "platform/ui/views/stacks.hpp"
#include "platform/ui/views/text.hpp"
#include "views/day_summary.hpp"
#include "visuals/day_ring.hpp"
#include "visuals/habit_glyph.hpp"

#include <algorithm>

namespace tavrin {

// Returns a copy of the first match in snapshot order, or nothing. Avoid habits are passed over
// even while open: with an open avoid habit first and an open count habit second, the second is
// returned.
std::optional<WidgetHabit> nextHabit(const WidgetSnapshot& snapshot)
{
    auto found = std::ranges::find_if(snapshot.habits, [](const WidgetHabit& habit) {
        return habit.state == WidgetHabit::State::open && habit.kind != WidgetHabit::Kind::avoid;
    });
    if (found == snapshot.habits.end())
        return std::nullopt;
    return *found;
}

ui::View SmallWidgetView::body() const
{
    using namespace ui;
    const std::optional<WidgetHabit> next = nextHabit(snapshot);
    return VStack(HorizontalAlignment::leading, 8,
                  {
                      DayRing{snapshot, 56},
                      Spacer(0),
                      Text(summaryText(snapshot))
                          .font(Font::system(13, Font::Weight::semibold))
                          .foregroundStyle(Palette::foreground()),
                      If(next.has_value(),
                         [&] {
                             // Passed as a function, so that `*next` is not read merely by
                             // building the list of children; on an empty optional that would be
                             // undefined.
                             return HStack(VerticalAlignment::center, 6,
                                           {
                                               HabitGlyph{*next, 16},
                                               Text(next->name)
                                                   .font(Font::system(11))
                                                   .foregroundStyle(Palette::mutedForeground())
                                                   .lineLimit(1),
                                           });
                         }),
                  })
        .frame(fillingParent, Alignment::topLeading)
        .padding(14);
}

} // namespace tavrin
