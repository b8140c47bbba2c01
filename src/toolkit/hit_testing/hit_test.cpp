/*
 * Finds the button or URL that a point in a laid-out widget reaches, and lists the widget's
 * buttons. Both walk the tree of placed nodes: the hit test goes through children from last to
 * first, the listing from first to last with a parent before its children.
 */
#include "toolkit/hit_testing/hit_test.hpp"

namespace tavrin::ui {
namespace {

ButtonPlacement placement(const PlacedNode& node, const PlacedButton& button)
{
    return {node.frame, button.action, node.accessibilityLabel};
}

// The innermost button holding the point; of overlapping siblings, the one in front.
const PlacedNode* innermostButton(const PlacedNode& node, Point point, const PlacedNode* enclosing)
{
    if (std::holds_alternative<PlacedButton>(node.content) && contains(node.frame, point))
        enclosing = &node;
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
        // Passing nullptr instead of `enclosing` makes a result mean a hit inside this child.
        // Otherwise the first child tried would hand back the enclosing button and its siblings
        // would never be searched.
        const PlacedNode* found = innermostButton(*child, point, nullptr);
        if (found)
            return found;
    }
    return enclosing;
}

void collect(const PlacedNode& node, std::vector<ButtonPlacement>& out)
{
    if (const auto* button = std::get_if<PlacedButton>(&node.content))
        out.push_back(placement(node, *button));
    for (const auto& child : node.children)
        collect(child, out);
}

} // namespace

HitTarget hitTest(const LayoutResult& layout, Point point)
{
    if (!contains({0, 0, layout.size.width, layout.size.height}, point))
        return {};
    if (const PlacedNode* node = innermostButton(layout.root, point, nullptr))
        return {placement(*node, std::get<PlacedButton>(node->content)), std::nullopt};
    return {std::nullopt, layout.widgetURL};
}

std::vector<ButtonPlacement> buttons(const LayoutResult& layout)
{
    std::vector<ButtonPlacement> out;
    collect(layout.root, out);
    return out;
}

} // namespace tavrin::ui
