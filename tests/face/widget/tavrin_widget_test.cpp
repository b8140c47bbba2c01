/*
 * Checks the widget as a host sees it: its configuration, the content hosted for an entry, and the
 * reload asked for after a press. Most tests start from bundledConfiguration, pass an entry to
 * hostedContent and inspect the resulting view at the size of a widget family. The margin test
 * builds a configuration of its own instead, and the press test follows a laid-out button's action
 * back to an intent, which it runs against a temporary container.
 */
#include "face/widget/tavrin_widget.hpp"

#include "core/intent/toggle_habit_intent.hpp"
#include "core/strings/widget_strings.hpp"
#include "core/timeline/widget_kind.hpp"
#include "face/visuals/inspected_view.hpp"
#include "face/visuals/widget_size.hpp"
#include "face/widget/tavrin_widget_bundle.hpp"
#include "support/temporary_directory.hpp"
#include "toolkit/hit_testing/hit_test.hpp"

#include <gtest/gtest.h>

#include <mutex>

using namespace inspected_view;
using tavrin::testing::TemporaryDirectory;

namespace {

// A ready entry stamped with the current time, holding the given number of open habits. With 0 the
// snapshot is ready but has no habits, which is enough where the content ignores the entry.
TavrinWidgetEntry readyEntry(std::size_t habits)
{
    return {currentDate(), TavrinWidgetState::ready(snapshotOfCount(habits))};
}

} // namespace

TEST(TavrinWidget, offers_small_medium_and_large_in_that_order_under_its_kind_and_gallery_texts)
{
    const TavrinWidgetConfiguration configuration = bundledConfiguration();
    EXPECT_EQ(configuration.kind(), "TavrinWidget");
    EXPECT_EQ(configuration.families(),
              (std::vector<WidgetFamily>{WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                         WidgetFamily::systemLarge}));
    EXPECT_EQ(configuration.displayName(), LocalizedStringKey{"widget.display_name"});
    EXPECT_EQ(configuration.descriptionText(), LocalizedStringKey{"widget.description"});
    EXPECT_TRUE(configuration.contentMarginsAreDisabled());
}

TEST(TavrinWidget, content_is_the_root_view_starting_at_the_widget_edge)
{
    const TavrinWidgetConfiguration configuration = bundledConfiguration();
    const json medium =
        inspected(configuration.hostedContent(readyEntry(3)), WidgetFamily::systemMedium);
    EXPECT_EQ(medium["root"]["type"], "padding")
        << "the layout's own padding is outermost: no host margins";
    // The root covers the full medium size of 364 by 170 from the origin, so a margin added by the
    // host would show up as a shifted or smaller frame.
    EXPECT_EQ(medium["root"]["frame"], frameOf(0, 0, 364, 170));
    EXPECT_EQ(medium["root"]["insets"]["leading"], 14);
    EXPECT_EQ(medium["background"], "#FFFFFF");
    EXPECT_EQ(medium["url"], "tavrin://open");

    // With no snapshot to show, the title is the one text in the tree. The expected string is
    // looked up in this process as well, so the check does not depend on the language the tests
    // run in.
    const json waiting =
        inspected(configuration.hostedContent({currentDate(), TavrinWidgetState::waitingForApp()}),
                  WidgetFamily::systemLarge);
    EXPECT_EQ(textsIn(waiting["root"]),
              std::vector<std::string>{WidgetStrings::localized("widget.empty.title")});
}

TEST(TavrinWidget, host_margins_apply_only_when_not_disabled)
{
    // A bare colour has no padding of its own, so a padding node at the root can only come from
    // the host. It also takes all the space offered, which makes its frame show the exact margin.
    const auto content = [](const TavrinWidgetEntry&) { return ui::View(Color::srgb(0x808080)); };
    const TavrinWidgetConfiguration plain(std::string(widgetKind), TavrinWidgetProvider(), content);
    const json padded = inspected(plain.hostedContent(readyEntry(0)), WidgetFamily::systemSmall);
    EXPECT_EQ(padded["root"]["type"], "padding");
    EXPECT_EQ(childAt(padded["root"], {0})["frame"],
              frameOf(defaultContentMargin, defaultContentMargin, 170 - 2 * defaultContentMargin,
                      170 - 2 * defaultContentMargin));
    // The same configuration with margins switched off: the padding node is gone altogether, not
    // merely set to zero, and the colour itself is the root at 170 by 170.
    const json edge = inspected(plain.contentMarginsDisabled().hostedContent(readyEntry(0)),
                                WidgetFamily::systemSmall);
    EXPECT_EQ(edge["root"]["type"], "color");
    EXPECT_EQ(edge["root"]["frame"], frameOf(0, 0, 170, 170));
}

TEST(TavrinWidget, a_press_on_a_control_asks_to_reload_this_widget_kind)
{
    const TavrinWidgetConfiguration configuration = bundledConfiguration();
    const auto laidOut =
        ui::layout(configuration.hostedContent(readyEntry(2)), WidgetFamily::systemMedium,
                   widgetSize(WidgetFamily::systemMedium));
    // One button for each of the entry's two habits. The assertion also guards controls.front()
    // below, which needs a non-empty list.
    const auto controls = ui::buttons(laidOut);
    ASSERT_EQ(controls.size(), 2u);

    // The control's own intent, run in a container of the test's.
    const std::optional<ToggleHabitIntent> intent =
        ToggleHabitIntent::fromAction(controls.front().action);
    // The optional is dereferenced further down, so an action that cannot be turned back into an
    // intent has to stop the test here.
    ASSERT_TRUE(intent);
    TemporaryDirectory container;
    Logger log("app.tavrin.Tavrin", "widget", [](const LogRecord&) {});
    WidgetCenter center;
    // Guards kinds in case the sink is called from another thread. The test takes the same lock
    // before it reads the list.
    std::mutex mutex;
    std::vector<std::string> kinds;
    center.setReloadSink([&](std::string_view kind) {
        std::lock_guard lock(mutex);
        kinds.emplace_back(kind);
    });
    // The get() comes before kinds is read, because the comparison needs the reload to have been
    // requested by then. The queue lives in the temporary container, so the press is parked there
    // and not in the user's own data.
    intent->perform({PendingActionQueue(FileManager::withContainer(container.path())), log, center})
        .get();
    std::lock_guard lock(mutex);
    // Comparing the whole list also pins the number of requests: one press, one reload.
    EXPECT_EQ(kinds, std::vector<std::string>{configuration.kind()});
}
