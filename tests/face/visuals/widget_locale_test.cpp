/*
 * Renders the same views twice, once with a German locale handed down through withWidgetLocale and
 * once without, while the process itself is set to US English. The texts tell which locale was
 * used: the percent sign, the decimal separator and the unit for minutes differ between the two.
 * The view tree is built once and shared by both layouts, so the lookup has to happen during
 * layout and not when the views are made.
 */
#include "face/visuals/widget_locale.hpp"

#include "face/visuals/day_ring.hpp"
#include "face/visuals/habit_control.hpp"
#include "inspected_view.hpp"
#include "support/scoped_environment_variable.hpp"
#include "toolkit/views/stacks.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace inspected_view;
using tavrin::testing::ScopedEnvironmentVariable;

namespace {

// Compares whole texts, not parts of them, so "50%" does not match the German form with its
// no-break space.
bool shows(const json& node, const std::string& text)
{
    const auto texts = textsIn(node);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

TEST(WidgetLocale, views_below_read_the_locale_handed_down_and_not_the_process_one)
{
    const ScopedEnvironmentVariable processLocale("LC_ALL", "en_US.UTF-8");
    const auto german = std::make_shared<const WidgetLocale>(
        WidgetLocale{WidgetStrings::Localization::resolve(Bundle{TAVRIN_BUNDLE_DIR},
                                                          LocaleEnvironment{"de", "", "", ""}),
                     NumberFormats("de_DE.UTF-8")});
    // Done 1 of due 2 gives the ring its 50 percent. The counts are set by hand and need not agree
    // with the two habits below.
    WidgetSnapshot snapshot;
    snapshot.done = 1;
    snapshot.due = 2;
    WidgetHabit minutes = habit("Read", WidgetHabit::Kind::duration);
    minutes.usesTimer = true;
    minutes.value = 5;
    minutes.target = 30;
    WidgetHabit count = habit("Water", WidgetHabit::Kind::count);
    // 1500 is shortened to thousands, so its one decimal place shows which separator is in use:
    // "1,5k" or "1.5k".
    count.value = 1500;
    count.target = 2000;
    const ui::View view =
        ui::VStack(ui::HorizontalAlignment::leading, 4,
                   {DayRing{snapshot, 60}, HabitControl{minutes, 1}, HabitControl{count, 1}});

    const json handedDown = rootOf(withWidgetLocale(view, german), {300, 300});
    EXPECT_TRUE(shows(handedDown, "50\u00A0%"));
    EXPECT_TRUE(shows(handedDown, "5/30 Min."));
    EXPECT_TRUE(shows(handedDown, "1,5k"));

    // Laid out alone, the views look the process's locale up.
    const json alone = rootOf(view, {300, 300});
    EXPECT_TRUE(shows(alone, "50%"));
    EXPECT_TRUE(shows(alone, "1.5k"));
    EXPECT_FALSE(shows(alone, "5/30 Min."));
}
