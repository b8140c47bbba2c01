#pragma once

#include "core/model/widget_snapshot.hpp"
#include "core/strings/widget_strings.hpp"
#include "toolkit/intl/number_format.hpp"
#include "toolkit/views/view.hpp"

#include <string>

namespace tavrin {

// The day's ring: the share of due habits that are done, with a rest mark,
// a checkmark or the percentage in its centre. Sizes inside follow `side`.
struct DayRing {
    WidgetSnapshot snapshot; // only `done` and `due` are read
    double side = 0;         // edge of the square the view takes, in points

    ui::View body(const ui::Environment& environment) const;
};

// done ÷ due capped at 1, no lower bound; 0 when nothing is due.
double dayFraction(const WidgetSnapshot& snapshot);

// The fraction as a whole percentage in the locale: "33%" in English, "33 %"
// in German.
std::string percentText(double fraction, const NumberFormats& numbers = NumberFormats::current());

// What a screen reader says after the percentage, which alone does not say
// what it counts.
std::string dayRingDescription(
    const WidgetStrings::Localization& localization = WidgetStrings::Localization::current());

} // namespace tavrin
