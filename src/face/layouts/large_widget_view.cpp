/*
 * Builds the large widget's view tree from one snapshot, along with the small rules that choose
 * its colours, fractions and labels. The body stacks a header, a week strip, the habit rows and a
 * line for the habits left out. Week columns take the day from snapshot.week and the initial from
 * a separate list, joined only by position. Habit rows follow the order of orderedHabits and add
 * one dot for each word in the habit's lastSeven.
 */
#include "face/layouts/large_widget_view.hpp"

#include "core/palette/palette.hpp"
#include "core/strings/widget_strings.hpp"
#include "face/layouts/day_summary.hpp"
#include "face/layouts/more_habits_line.hpp"
#include "face/visuals/day_ring.hpp"
#include "face/visuals/habit_line.hpp"
#include "face/visuals/ring.hpp"
#include "face/visuals/widget_locale.hpp"
#include "toolkit/views/lists.hpp"
#include "toolkit/views/proposed_size.hpp"
#include "toolkit/views/shape.hpp"
#include "toolkit/views/spacer.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace tavrin {

namespace {

using namespace ui;

View header(const WidgetSnapshot& snapshot, const WidgetStrings::Localization& localization)
{
    return HStack(VerticalAlignment::center, 12,
                  {
                      DayRing{snapshot, 48},
                      VStack(HorizontalAlignment::leading, 2,
                             {
                                 Text(WidgetStrings::localized("widget.today", localization))
                                     .font(Font::system(15, Font::Weight::semibold))
                                     .foregroundStyle(Palette::foreground()),
                                 Text(summaryText(snapshot, localization))
                                     .font(Font::system(11))
                                     .foregroundStyle(Palette::mutedForeground()),
                             }),
                      Spacer(0),
                  });
}

View weekColumn(const WidgetSnapshot& snapshot, std::size_t position, const WidgetDay& day)
{
    // The column fills the width it is offered and the strip adds no spacing of its own, so the
    // gaps between rings come from the columns.
    return VStack(HorizontalAlignment::center, 2,
                  {
                      Text(weekColumnLabel(snapshot, position))
                          .font(Font::system(8, Font::Weight::semibold))
                          .foregroundStyle(day.isToday ? Palette::accent()
                                                       : Palette::mutedForeground()),
                      View(Ring{weekColumnFraction(day), 2.5}).frame(16, 16, Alignment::center),
                  })
        .frame(fillingWidth);
}

View weekStrip(const WidgetSnapshot& snapshot)
{
    return HStack(VerticalAlignment::center, 0,
                  {
                      ForEach(snapshot.week,
                              [&snapshot](std::size_t position, const WidgetDay& day) {
                                  return weekColumn(snapshot, position, day);
                              }),
                  });
}

View historyDots(const WidgetHabit& habit)
{
    return HStack(
        VerticalAlignment::center, 3,
        {
            ForEach(habit.lastSeven,
                    [&habit](const std::string& word) {
                        // A circle is made even when its colour is clear, so the dots after it
                        // keep their places.
                        return Circle().fill(historyDotColor(word, habit.colorIndex)).frame(7, 7);
                    }),
        });
}

View habitRow(const WidgetHabit& habit, std::int64_t day)
{
    return HStack(VerticalAlignment::center, 10,
                  {
                      HabitLine{habit, day},
                      historyDots(habit),
                  });
}

} // namespace

// A missed day keeps the habit's own colour at 0.18 opacity, while a slipped one uses the danger
// colour whatever the index. A word not listed here falls through to the neutral colour.
Color historyDotColor(std::string_view word, std::int64_t colorIndex)
{
    if (word == "done")
        return Palette::habitColor(colorIndex);
    if (word == "missed")
        return Palette::habitColor(colorIndex).opacity(0.18);
    if (word == "slipped")
        return Palette::danger();
    if (word == "none")
        return Color::clear();
    return Palette::neutral();
}

double weekColumnFraction(const WidgetDay& day)
{
    if (day.due == 0)
        return 0;
    // The conversion to double comes before the division, as integers would give 0 for 3 of 4
    // instead of 0.75. 5 of 4 gives 1.25 and is capped at 1.
    return std::min(double(day.done) / double(day.due), 1.0);
}

std::string weekColumnLabel(const WidgetSnapshot& snapshot, std::size_t position)
{
    // The initials and the week can differ in length, so the index is checked: 7 days with 5
    // initials leave the last two columns unlabelled.
    return position < snapshot.weekdayInitials.size() ? snapshot.weekdayInitials[position]
                                                      : std::string();
}

std::string weekColumnDescription(const WidgetDay& day,
                                  const WidgetStrings::Localization& localization)
{
    // The order done, due has to match the two %lld places in the localized text. If formatting
    // yields no value, 3 of 5 falls back to "3/5".
    const std::array<std::int64_t, 2> numbers{day.done, day.due};
    std::string text =
        WidgetStrings::formatted(
            WidgetStrings::localized("widget.progress %lld %lld", localization), numbers)
            .value_or(std::to_string(day.done) + "/" + std::to_string(day.due));
    if (day.isToday)
        text += ", " + WidgetStrings::localized("widget.today", localization);
    return text;
}

View LargeWidgetView::body(const Environment& environment) const
{
    // rows is only a view into ordered, so ordered has to stay alive and unchanged while rows is
    // read. With 9 habits it covers the first 6 and moreHabitsLine reports 3; with 4 it covers all
    // 4.
    const std::vector<WidgetHabit> ordered = orderedHabits(snapshot);
    const std::span<const WidgetHabit> rows(ordered.data(), std::min(ordered.size(), shownHabits));
    return VStack(
               HorizontalAlignment::leading, 10,
               {
                   header(snapshot, widgetLocale(environment)->strings),
                   weekStrip(snapshot),
                   Divider(),
                   ForEach(
                       rows, [](const WidgetHabit& habit) { return habit.id.uuidString(); },
                       [this](const WidgetHabit& habit) { return habitRow(habit, snapshot.day); }),
                   moreHabitsLine(snapshot, shownHabits),
                   Spacer(0),
               })
        .padding(16);
}

} // namespace tavrin
