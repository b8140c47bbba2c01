/*
 * Draws a habit's control and ties a press to the toggle intent. controlKind maps the habit to one
 * of four looks, and the body builds that look with the matching helper. Check and count are
 * wrapped in a button that carries the habit's id and the day; minutes and status symbol stay
 * plain views. Colours follow the habit's index and state, while texts and number formats come
 * from the environment's locale.
 */
#include "face/visuals/habit_control.hpp"

#include "core/appintents/intent_button_action.hpp"
#include "core/intent/toggle_habit_intent.hpp"
#include "core/palette/palette.hpp"
#include "core/strings/widget_strings.hpp"
#include "face/visuals/ring.hpp"
#include "face/visuals/widget_locale.hpp"
#include "toolkit/views/button.hpp"
#include "toolkit/views/image.hpp"
#include "toolkit/views/lists.hpp"
#include "toolkit/views/shape.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <algorithm>
#include <numbers>

namespace tavrin {

namespace {

using namespace ui;

// Only done fills the disc and adds the checkmark; skipped and slipped look the same as open here.
// strokeBorder draws inside the circle's edge, so no padding is needed, unlike in countControl.
View checkControl(const WidgetHabit& habit)
{
    const bool done = habit.state == WidgetHabit::State::done;
    const Color tint = Palette::habitColor(habit.colorIndex);
    return ZStack(Alignment::center,
                  {
                      Circle().fill(done ? tint : Color::clear()),
                      Circle().strokeBorder(done ? tint : Palette::mutedForeground().opacity(0.5),
                                            ringStroke(1.5, LineCap::butt)),
                      If(done,
                         [] {
                             return Image::systemName("checkmark")
                                 .font(Font::system(10, Font::Weight::bold))
                                 .foregroundStyle(Palette::onAccent());
                         }),
                  })
        .frame(22, 22, Alignment::center);
}

View countControl(const WidgetHabit& habit, const NumberFormats& numbers)
{
    const Color tint = Palette::habitColor(habit.colorIndex);
    // The stroke is centred on the circle's edge, so half of its 2.5 points falls outside; the
    // padding of 1.25 brings it back into the 22-point frame. A circle's path starts at three
    // o'clock, and the quarter turn back moves the arc's start to the top. The number is the value
    // itself: 12 with a target of 8 shows 12 in a full ring.
    return ZStack(Alignment::center,
                  {
                      Circle().stroke(tint.opacity(0.18), ringStroke(2.5, LineCap::butt)),
                      Circle()
                          .trim(0, countFraction(habit))
                          .stroke(tint, ringStroke(2.5, LineCap::round))
                          .rotationEffect(Angle::radians(-std::numbers::pi / 2)),
                      Text(compactCount(habit.value, numbers))
                          .font(Font::system(9, Font::Weight::semibold, Font::Design::rounded))
                          .minimumScaleFactor(0.7)
                          .foregroundStyle(Palette::foreground()),
                  })
        .padding(1.25)
        .frame(22, 22, Alignment::center);
}

View minutesText(const WidgetHabit& habit, const WidgetStrings::Localization& localization)
{
    return Text(WidgetStrings::minutes(habit.value, habit.target, localization))
        .font(Font::system(10, Font::Weight::semibold, Font::Design::rounded))
        .monospacedDigit()
        .foregroundStyle(habit.state == WidgetHabit::State::done
                             ? Palette::habitColor(habit.colorIndex)
                             : Palette::mutedForeground());
}

View statusSymbol(const WidgetHabit& habit)
{
    // Only slipped is told apart: open, done and skipped all show the shield in the habit's
    // colour.
    const bool slipped = habit.state == WidgetHabit::State::slipped;
    return Image::systemName(slipped ? "xmark.circle.fill" : "checkmark.shield.fill")
        .font(Font::system(15))
        .foregroundStyle(slipped ? Palette::danger() : Palette::habitColor(habit.colorIndex));
}

} // namespace

ControlKind controlKind(const WidgetHabit& habit)
{
    switch (habit.kind) {
    case WidgetHabit::Kind::check:
        return ControlKind::check;
    case WidgetHabit::Kind::count:
        return ControlKind::count;
    case WidgetHabit::Kind::duration:
        return habit.usesTimer ? ControlKind::minutes : ControlKind::check;
    case WidgetHabit::Kind::avoid:
        return ControlKind::statusSymbol;
    }
    // Reached only by a kind the switch does not list. Leaving out a default lets the compiler
    // warn when an enumerator is added.
    return ControlKind::check;
}

double countFraction(const WidgetHabit& habit)
{
    // A target of 0 or less counts as 1, which keeps the division defined: 0 of 0 gives 0, and 3
    // of 0 gives 3, cut to 1.
    return std::min(double(habit.value) / double(std::max<std::int64_t>(habit.target, 1)), 1.0);
}

std::string compactCount(std::int64_t value, const NumberFormats& numbers)
{
    // Negative values take this path too, and none of these go through the locale's formatter.
    if (value < 1000)
        return std::to_string(value);
    // The digits are chosen from the unrounded thousands: 1500 is 1.5 and asks for one digit,
    // 12000 is 12 and asks for none.
    const double thousands = double(value) / 1000.0;
    return numbers.decimal(thousands, thousands < 10 ? 1 : 0) + "k";
}

View HabitControl::body(const Environment& environment) const
{
    // Held in a local so that the formats and strings passed on by reference stay alive, even when
    // the locale was made just for this call.
    const auto locale = widgetLocale(environment);
    // The label shows only a mark or a number, so the button is given the habit's name for screen
    // readers.
    const auto pressable = [this](View label) -> View {
        return Button(intentButtonAction(ToggleHabitIntent(habit.id, day)), std::move(label))
            .buttonStyle(PlainButtonStyle())
            .accessibilityLabel(habit.name);
    };
    switch (controlKind(habit)) {
    case ControlKind::check:
        return pressable(checkControl(habit));
    case ControlKind::count:
        return pressable(countControl(habit, locale->numbers));
    case ControlKind::minutes:
        return minutesText(habit, locale->strings);
    case ControlKind::statusSymbol:
        return statusSymbol(habit);
    }
    return View();
}

} // namespace tavrin
