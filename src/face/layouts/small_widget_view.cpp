/*
 * Builds the small widget as a single column: the day ring, a spacer, the summary and, when there
 * is one, the next habit. nextHabit searches the snapshot directly rather than through
 * orderedHabits, as the first match in snapshot order is all it needs.
 */
#include "face/layouts/small_widget_view.hpp"

#include "core/palette/palette.hpp"
#include "face/layouts/day_summary.hpp"
#include "face/visuals/day_ring.hpp"
#include "face/visuals/habit_glyph.hpp"
#include "face/visuals/widget_locale.hpp"
#include "toolkit/views/lists.hpp"
#include "toolkit/views/proposed_size.hpp"
#include "toolkit/views/spacer.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <algorithm>

namespace tavrin {

std::optional<WidgetHabit> nextHabit(const WidgetSnapshot& snapshot)
{
    // Being open is not enough: given an open avoid habit, a done habit and an open habit of
    // another kind, in that order, the third is picked.
    auto found = std::ranges::find_if(snapshot.habits, [](const WidgetHabit& habit) {
        return habit.state == WidgetHabit::State::open && habit.kind != WidgetHabit::Kind::avoid;
    });
    if (found == snapshot.habits.end())
        return std::nullopt;
    // Returns a copy, so the result does not depend on the snapshot staying alive.
    return *found;
}

ui::View SmallWidgetView::body(const ui::Environment& environment) const
{
    using namespace ui;
    const std::optional<WidgetHabit> next = nextHabit(snapshot);
    return VStack(HorizontalAlignment::leading, 8,
                  {
                      DayRing{snapshot, 56},
                      Spacer(0),
                      Text(summaryText(snapshot, widgetLocale(environment)->strings))
                          .font(Font::system(13, Font::Weight::semibold))
                          .foregroundStyle(Palette::foreground()),
                      If(next.has_value(),
                         [&] {
                             // The row sits in a lambda because it dereferences next. Written
                             // directly in the list, *next would be evaluated even when there is
                             // no habit to show.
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
