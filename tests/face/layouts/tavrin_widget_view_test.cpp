/*
 * Checks how the top-level widget view picks what to show from the state of its entry and the
 * widget family. A ready state leads to the small, medium or large layout, while the waiting and
 * stale states lead to a message in whatever family is tested. The helpers render an entry to JSON
 * and then recognise the result by its traits: the side of the day ring identifies a layout, and
 * the checklist symbol identifies a message.
 */
#include "face/layouts/tavrin_widget_view.hpp"

#include "core/strings/widget_strings.hpp"
#include "face/visuals/inspected_view.hpp"
#include "face/visuals/widget_size.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;

namespace {

TavrinWidgetEntry entryOf(TavrinWidgetState state)
{
    return {currentDate(), std::move(state)};
}

// Returns the whole widget object with its family, background and url, not just the node under
// "root"; callers index "root" themselves.
json rootViewOf(const TavrinWidgetState& state, WidgetFamily family,
                Appearance appearance = Appearance::light)
{
    return inspected(TavrinWidgetView{entryOf(state)}, family, widgetSize(family), appearance);
}

// The side of the day ring tells the layouts apart: 56 small, 60 medium, 48 large.
std::optional<double> dayRingSide(const json& widget)
{
    // The type is tested first so that width and height are read only on frame nodes; a const json
    // must not be indexed with a missing key. The limit of 40 keeps out other square frames, such
    // as the glyph tile of side 16.
    auto frames = nodesWhere(widget["root"], [](const json& node) {
        return node["type"] == "frame" && node["width"] == node["height"] &&
               node["width"].is_number() && node["width"].get<double>() >= 40;
    });
    if (frames.empty())
        return std::nullopt;
    return frames.front()["width"].get<double>();
}

std::vector<std::string> messageTexts(const json& widget)
{
    // Not every node has a symbol, so value() with a default is used here instead of indexing.
    if (nodesWhere(widget["root"], [](const json& node) {
            return node.value("symbol", "") == "checklist";
        }).empty())
        return {};
    // Returns the texts of the whole tree, so comparing with a one-element list also proves that
    // no other text is shown.
    return textsIn(widget["root"]);
}

} // namespace

TEST(TavrinWidgetView, ready_entry_shows_the_layout_of_the_family)
{
    const auto state = TavrinWidgetState::ready(snapshotOfCount(5));
    struct Case {
        WidgetFamily family;
        double ringSide;
        std::size_t buttons;
    };
    // The same five habits give no button in the small layout, four in the medium one and five in
    // the large one.
    const Case cases[] = {
        {WidgetFamily::systemSmall, 56, 0},
        {WidgetFamily::systemMedium, 60, 4},
        {WidgetFamily::systemLarge, 48, 5},
        // Any other family falls back to the small layout.
        {WidgetFamily::systemExtraLarge, 56, 0},
        {WidgetFamily::accessoryCircular, 56, 0},
        {WidgetFamily::accessoryInline, 56, 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(ui::toString(item.family));
        const json widget = rootViewOf(state, item.family);
        EXPECT_EQ(widget["family"], ui::toString(item.family));
        // An empty optional never equals a number, so a layout without a ring fails here too.
        EXPECT_EQ(dayRingSide(widget), item.ringSide);
        EXPECT_EQ(nodesOfType(widget["root"], "button").size(), item.buttons);
        EXPECT_TRUE(messageTexts(widget).empty());
        EXPECT_EQ(widget["background"], "#FFFFFF");
        EXPECT_EQ(widget["url"], "tavrin://open");
    }
}

TEST(TavrinWidgetView, waiting_and_stale_entries_show_their_message_in_every_family)
{
    // The accessory family is included because the message must replace the fallback layout as
    // well.
    for (auto family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                        WidgetFamily::systemLarge, WidgetFamily::accessoryRectangular}) {
        SCOPED_TRACE(ui::toString(family));
        const json waiting = rootViewOf(TavrinWidgetState::waitingForApp(), family);
        EXPECT_EQ(messageTexts(waiting),
                  std::vector<std::string>{WidgetStrings::localized("widget.empty.title")});
        EXPECT_EQ(waiting["root"]["type"], "flexibleFrame");
        // The stale entry is rendered dark and the waiting one light, so the two background checks
        // below cover both appearances.
        const json stale = rootViewOf(TavrinWidgetState::stale(), family, Appearance::dark);
        EXPECT_EQ(messageTexts(stale),
                  std::vector<std::string>{WidgetStrings::localized("widget.stale.title")});
        EXPECT_FALSE(dayRingSide(stale).has_value());
        for (const json& widget : {waiting, stale}) {
            EXPECT_EQ(widget["url"], "tavrin://open");
            EXPECT_TRUE(nodesOfType(widget["root"], "button").empty());
        }
        EXPECT_EQ(waiting["background"], "#FFFFFF");
        EXPECT_EQ(stale["background"], "#18181B");
    }
}

TEST(TavrinWidgetView, ready_snapshot_without_habits_still_gets_its_layout)
{
    for (auto family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
        // An empty habit list is still a ready state: the state, not the number of habits, decides
        // between layout and message.
        const json widget = rootViewOf(TavrinWidgetState::ready(snapshotWith({})), family);
        EXPECT_TRUE(messageTexts(widget).empty());
        EXPECT_TRUE(dayRingSide(widget).has_value());
    }
}

TEST(TavrinWidgetView, open_app_url_is_made_once)
{
    EXPECT_EQ(openAppURL(), "tavrin://open");
    // Equal addresses show that both calls return a reference to one object rather than building a
    // new value.
    EXPECT_EQ(&openAppURL(), &openAppURL());
}
