/*
 * Turns the three stack views into tree nodes: a constructor packs its settings and children into
 * one shared, immutable node and hands it to the `View` base, so a stack adds no state of its own.
 * The forms that take children alone delegate to the full ones with centre alignment and, for rows
 * and columns, `defaultSpacing`.
 */
#include "toolkit/views/stacks.hpp"

#include "toolkit/views/view_node.hpp"

#include <memory>
#include <utility>

namespace tavrin::ui {
namespace {

// Rows and columns share one node type; `axisAlignment` has already made the alignment independent
// of the axis.
View stack(Axis axis, AxisAlignment alignment, double spacing, std::vector<View> children)
{
    return View(std::make_shared<const ViewNode>(
        ViewNode{StackNode{axis, alignment, spacing, std::move(children)}}));
}

} // namespace

HStack::HStack(VerticalAlignment alignment, double spacing, std::vector<View> children)
    : View(stack(Axis::horizontal, axisAlignment(alignment), spacing, std::move(children)))
{
}

HStack::HStack(std::vector<View> children)
    : HStack(VerticalAlignment::center, defaultSpacing, std::move(children))
{
}

VStack::VStack(HorizontalAlignment alignment, double spacing, std::vector<View> children)
    : View(stack(Axis::vertical, axisAlignment(alignment), spacing, std::move(children)))
{
}

VStack::VStack(std::vector<View> children)
    : VStack(HorizontalAlignment::center, defaultSpacing, std::move(children))
{
}

ZStack::ZStack(Alignment alignment, std::vector<View> children)
    : View(std::make_shared<const ViewNode>(ViewNode{ZStackNode{alignment, std::move(children)}}))
{
}

ZStack::ZStack(std::vector<View> children)
    : ZStack(Alignment::center, std::move(children))
{
}

} // namespace tavrin::ui
