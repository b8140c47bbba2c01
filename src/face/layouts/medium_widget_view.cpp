/*
 * Lays out the medium widget as two columns made from the same snapshot: a ring over the summary
 * on the left, habit rows on the right. The rows come from orderedHabits, cut to shownHabits, and
 * moreHabitsLine accounts for the rest. The locale is read once here and serves the texts that
 * both columns build themselves.
 */
#include "face/layouts/medium_widget_view.hpp"

#include "core/palette/palette.hpp"
#include "core/strings/widget_strings.hpp"
#include "face/layouts/day_summary.hpp"
#include "face/layouts/more_habits_line.hpp"
#include "face/visuals/day_ring.hpp"
#include "face/visuals/habit_line.hpp"
#include "face/visuals/widget_locale.hpp"
#include "toolkit/views/lists.hpp"
#include "toolkit/views/spacer.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

namespace tavrin {

ui::View MediumWidgetView::body(const ui::Environment& environment) const
{
    using namespace ui;
    const auto locale = widgetLocale(environment);
    const std::vector<WidgetHabit> ordered = orderedHabits(snapshot);
    // The minimum keeps the span inside ordered when there are fewer than 4 habits. With 6 habits
    // the rows are the first 4 in display order and the line below them reports 2.
    const std::span<const WidgetHabit> rows(ordered.data(), std::min(ordered.size(), shownHabits));
    // This counts the habits in the snapshot, whereas summaryText looks at due. A snapshot with
    // habits but nothing due therefore still shows its rows beside the nothing-due summary.
    const std::int64_t count = std::int64_t(snapshot.habits.size());
    return HStack(VerticalAlignment::top, 14,
                  {
                      VStack(HorizontalAlignment::leading, 6,
                             {
                                 DayRing{snapshot, 60},
                                 Spacer(0),
                                 Text(summaryText(snapshot, locale->strings))
                                     .font(Font::system(11, Font::Weight::semibold))
                                     .foregroundStyle(Palette::mutedForeground()),
                             })
                          .frame(76, std::nullopt, Alignment::leading),
                      VStack(HorizontalAlignment::leading, 7,
                             {
                                 If(count == 0,
                                    [&] {
                                        return Text(WidgetStrings::localized("widget.nothing_due",
                                                                             locale->strings))
                                            .font(Font::system(12))
                                            .foregroundStyle(Palette::mutedForeground());
                                    }),
                                 ForEach(
                                     rows,
                                     [](const WidgetHabit& habit) { return habit.id.uuidString(); },
                                     [this](const WidgetHabit& habit) {
                                         return HabitLine{habit, snapshot.day};
                                     }),
                                 moreHabitsLine(snapshot, shownHabits),
                                 Spacer(0),
                             }),
                  })
        .padding(14);
}

} // namespace tavrin
