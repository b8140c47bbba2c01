/*
 * Draws the day's progress as a ring with a mark in its centre. One fraction, computed from the
 * snapshot, feeds both the arc and the percentage, so the two agree. The centre chooses its mark
 * from the counts themselves and takes its number formats from the environment's locale.
 */
#include "face/visuals/day_ring.hpp"

#include "core/palette/palette.hpp"
#include "face/visuals/ring.hpp"
#include "face/visuals/widget_locale.hpp"
#include "toolkit/views/image.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <algorithm>

namespace tavrin {

namespace {

ui::View centreMark(const WidgetSnapshot& snapshot, double side, double fraction,
                    const NumberFormats& numbers)
{
    using namespace ui;
    if (snapshot.due == 0)
        return Image::systemName("moon.zzz")
            .font(Font::system(side * 0.26, Font::Weight::semibold))
            .foregroundStyle(Palette::mutedForeground());
    // Compares the counts, not the fraction: 199 of 200 gets no checkmark, however its percentage
    // is rounded.
    if (snapshot.due >= 1 && snapshot.done >= snapshot.due)
        return Image::systemName("checkmark")
            .font(Font::system(side * 0.3, Font::Weight::bold))
            .foregroundStyle(Palette::accent());
    return Text(percentText(fraction, numbers))
        .font(Font::system(side * 0.22, Font::Weight::semibold, Font::Design::rounded))
        .monospacedDigit()
        .foregroundStyle(Palette::foreground());
}

} // namespace

double dayFraction(const WidgetSnapshot& snapshot)
{
    // Guards the division: 0 / 0 would be NaN, which std::min would pass on to the arc and the
    // text.
    if (snapshot.due == 0)
        return 0;
    // With 5 done of 4 due, 1.25 is cut to 1, so the arc stops at a full turn.
    return std::min(double(snapshot.done) / double(snapshot.due), 1.0);
}

std::string percentText(double fraction, const NumberFormats& numbers)
{
    return numbers.percent(fraction);
}

ui::View DayRing::body(const ui::Environment& environment) const
{
    using namespace ui;
    const double fraction = dayFraction(snapshot);
    // At a side of 110 points the stroke is 10 points wide and the percentage's font 24.2.
    return ZStack(Alignment::center,
                  {
                      Ring{fraction, side / 11},
                      centreMark(snapshot, side, fraction, widgetLocale(environment)->numbers),
                  })
        .frame(side, side, Alignment::center);
}

std::string dayRingDescription(const WidgetStrings::Localization& localization)
{
    return WidgetStrings::localized("widget.accessibility.day_ring", localization);
}

} // namespace tavrin
