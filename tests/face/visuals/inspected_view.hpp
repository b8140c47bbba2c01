#pragma once

#include "core/model/widget_snapshot.hpp"
#include "face/visuals/widget_size.hpp"
#include "toolkit/export/inspect.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/text/fixed_text_measurer.hpp"
#include "toolkit/views/view.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

// Views laid out in a widget and read back through the toolkit's inspect
// JSON, with the fixed text measurer so that text sizes are round numbers.
namespace inspected_view {

using nlohmann::json;
using namespace tavrin;

inline json inspected(const ui::View& view, WidgetFamily family, ui::Size size,
                      Appearance appearance = Appearance::light)
{
    static const ui::FixedTextMeasurer measurer;
    ui::Environment environment;
    environment.widgetFamily = family;
    return ui::inspect(ui::layout(view, size, environment, measurer), appearance);
}

inline json inspected(const ui::View& view, WidgetFamily family = WidgetFamily::systemSmall,
                      Appearance appearance = Appearance::light)
{
    return inspected(view, family, widgetSize(family), appearance);
}

// The root node of a view laid out alone in `size`.
inline json rootOf(const ui::View& view, ui::Size size = {170, 170},
                   Appearance appearance = Appearance::light)
{
    return inspected(view, WidgetFamily::systemSmall, size, appearance)["root"];
}

// Every node matching `match`, depth first in drawing order.
inline std::vector<json> nodesWhere(const json& node, const std::function<bool(const json&)>& match)
{
    std::vector<json> found;
    std::function<void(const json&)> visit = [&](const json& current) {
        if (match(current))
            found.push_back(current);
        if (current.contains("children"))
            for (const auto& child : current["children"])
                visit(child);
    };
    visit(node);
    return found;
}

inline std::vector<json> nodesOfType(const json& node, const std::string& type)
{
    return nodesWhere(node, [&](const json& current) { return current.value("type", "") == type; });
}

inline std::vector<std::string> textsIn(const json& node)
{
    std::vector<std::string> texts;
    for (const auto& text : nodesOfType(node, "text"))
        texts.push_back(text["text"]);
    return texts;
}

// The one text node showing `text`; fails the test when there is not exactly one.
inline json textNode(const json& node, const std::string& text)
{
    auto found = nodesWhere(node, [&](const json& current) {
        return current.value("type", "") == "text" && current.value("text", "") == text;
    });
    EXPECT_EQ(found.size(), 1u) << "texts \"" << text << "\" in " << node.dump();
    return found.empty() ? json::object() : found.front();
}

inline json childAt(const json& node, std::initializer_list<std::size_t> path)
{
    json current = node;
    for (auto index : path) {
        if (!current.contains("children") || index >= current["children"].size()) {
            ADD_FAILURE() << "no child " << index << " in " << current.dump();
            return json::object();
        }
        current = current["children"][index];
    }
    return current;
}

inline json frameOf(double x, double y, double width, double height)
{
    return json::array({x, y, width, height});
}

inline double right(const json& node)
{
    return node["frame"][0].get<double>() + node["frame"][2].get<double>();
}
inline double bottom(const json& node)
{
    return node["frame"][1].get<double>() + node["frame"][3].get<double>();
}

inline json colorOf(const std::string& hex, double opacity = 1)
{
    return {{"color", hex}, {"opacity", opacity}};
}

// A habit with the fields the views read; the rest stay at their defaults.
inline WidgetHabit habit(const std::string& name, WidgetHabit::Kind kind = WidgetHabit::Kind::check,
                         WidgetHabit::State state = WidgetHabit::State::open)
{
    WidgetHabit result;
    result.id = UUID::random();
    result.name = name;
    result.icon = "sf:drop.fill";
    result.kind = kind;
    result.target = 1;
    result.state = state;
    return result;
}

inline WidgetSnapshot snapshotWith(std::vector<WidgetHabit> habits, std::int64_t done = 0,
                                   std::int64_t due = 0)
{
    WidgetSnapshot snapshot;
    snapshot.day = 20150;
    snapshot.done = done;
    snapshot.due = due;
    snapshot.habits = std::move(habits);
    return snapshot;
}

// n open check habits named "habit 1" to "habit n".
inline WidgetSnapshot snapshotOfCount(std::size_t count)
{
    std::vector<WidgetHabit> habits;
    for (std::size_t index = 1; index <= count; ++index)
        habits.push_back(habit("habit " + std::to_string(index)));
    return snapshotWith(std::move(habits), 0, std::int64_t(count));
}

} // namespace inspected_view
