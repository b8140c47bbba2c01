/*
 * Checks that a habit name containing line breaks is still drawn as a single truncated line and
 * does not shift the layout. Each widget family is laid out once with a plain name and once with a
 * broken one, and the vertical positions of all nodes are compared. This is repeated with a Pango
 * measurer and a fixed one, since the result must not depend on how text is measured.
 */
#include "face/layouts/large_widget_view.hpp"
#include "face/layouts/medium_widget_view.hpp"
#include "face/layouts/small_widget_view.hpp"
#include "face/visuals/inspected_view.hpp"
#include "face/visuals/widget_size.hpp"
#include "toolkit/text/pango_text_measurer.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;

namespace {

// Runs the layout itself so that the caller can choose the text measurer.
json laidOut(const ui::View& view, WidgetFamily family, const ui::TextMeasurer& measurer)
{
    ui::Environment environment;
    environment.widgetFamily = family;
    return ui::inspect(ui::layout(view, widgetSize(family), environment, measurer),
                       Appearance::light)["root"];
}

json familyView(WidgetFamily family, const WidgetSnapshot& snapshot,
                const ui::TextMeasurer& measurer)
{
    switch (family) {
    case WidgetFamily::systemMedium:
        return laidOut(MediumWidgetView{snapshot}, family, measurer);
    case WidgetFamily::systemLarge:
        return laidOut(LargeWidgetView{snapshot}, family, measurer);
    // The small view also serves as the fallback, so a family without its own case is laid out as
    // small.
    default:
        return laidOut(SmallWidgetView{snapshot}, family, measurer);
    }
}

// Every node's vertical place, depth first: what a name of two lines would move.
std::vector<json> verticalPlaces(const json& root)
{
    std::vector<json> places;
    for (const auto& node : nodesWhere(root, [](const json&) { return true; }))
        places.push_back(json::array({node["frame"][1], node["frame"][3]}));
    return places;
}

WidgetSnapshot withFirstName(const std::string& name)
{
    auto snapshot = snapshotOfCount(6);
    snapshot.habits.front().name = name;
    return snapshot;
}

std::string lines(const std::string& lineBreak, int count)
{
    std::string text = "Line 1";
    for (int index = 2; index <= count; ++index)
        text += lineBreak + "Line " + std::to_string(index);
    return text;
}

} // namespace

TEST(LineBrokenName, stays_one_line_and_moves_nothing_in_every_family)
{
    const ui::PangoTextMeasurer pango;
    const ui::FixedTextMeasurer fixed;
    const ui::TextMeasurer* const measurers[] = {&pango, &fixed};
    for (const ui::TextMeasurer* measurer : measurers) {
        for (const auto family :
             {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
            // The plain name equals the first line of the broken ones, so the remaining difference
            // is the break and what follows it.
            const json plain = familyView(family, withFirstName("Line 1"), *measurer);
            // "\r\n" is one break made of two characters, and the last two are Unicode's paragraph
            // and line separators.
            for (const std::string lineBreak : {"\n", "\r", "\r\n", "\u2029", "\u2028"}) {
                for (const int count : {2, 8}) {
                    SCOPED_TRACE(::testing::Message() << int(family) << " " << count << " lines by "
                                                      << testing::PrintToString(lineBreak));
                    const json broken =
                        familyView(family, withFirstName(lines(lineBreak, count)), *measurer);
                    EXPECT_EQ(verticalPlaces(broken), verticalPlaces(plain));
                    // The node is looked up by the full name, so the tree must keep the breaks in
                    // the text and limit just the drawing.
                    const json name = textNode(broken, lines(lineBreak, count));
                    EXPECT_EQ(name["lines"], 1);
                    EXPECT_EQ(name["truncated"], true);
                }
            }
        }
    }
}
