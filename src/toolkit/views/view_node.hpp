/*
 * Defines the tree behind every view: one small struct for each kind of node, and a variant that
 * holds exactly one of them. Nodes with a `content` or `label` wrap one view, groups and stacks
 * hold a vector of them, the environment reader makes its view on demand, and the others are
 * leaves. Finished nodes go behind a shared constant pointer, as `viewOf` does it, so that views
 * can share subtrees.
 */
#pragma once

#include "core/appintents/button_action.hpp"
#include "core/foundation/color.hpp"
#include "toolkit/views/alignment.hpp"
#include "toolkit/views/environment.hpp"
#include "toolkit/views/geometry.hpp"
#include "toolkit/views/shape.hpp"
#include "toolkit/views/view.hpp"
#include "toolkit/views/view_key.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tavrin::ui {

struct EmptyNode {};

// Children that join the enclosing container one by one, as a list or a
// conditional does; keys, when present, match the children one to one.
struct GroupNode {
    std::vector<View> children;
    // May be empty while `children` is not, so check before indexing.
    std::vector<ViewKey> keys;
};

struct StackNode {
    Axis axis = Axis::vertical;
    // Runs across `axis`: horizontally in a column, vertically in a row.
    AxisAlignment alignment = AxisAlignment::center;
    double spacing = 0;
    std::vector<View> children;
};

struct ZStackNode {
    Alignment alignment;
    std::vector<View> children;
};

struct SpacerNode {
    double minLength = 0;
};

struct DividerNode {};

struct TextNode {
    std::string content;
};

struct ImageNode {
    std::string systemName;
};

struct ShapeNode {
    // Held by value as the base class; `Circle` and `RoundedRectangle` add no fields, so nothing
    // is lost in the copy.
    Shape shape;
    ShapePaint paint;
};

struct ColorNode {
    Color color;
};

struct PaddingNode {
    EdgeInsets insets;
    View content;
};

struct FixedFrameNode {
    std::optional<double> width;
    std::optional<double> height;
    Alignment alignment;
    View content;
};

struct FlexibleFrameNode {
    FlexibleFrame limits;
    Alignment alignment;
    View content;
};

struct EnvironmentNode {
    // Edits the environment it is given in place, so whoever runs it must pass a copy if the
    // change is to reach `content` alone.
    std::function<void(Environment&)> change;
    View content;
};

struct EnvironmentReaderNode {
    std::function<View(const Environment&)> body;
};

struct RotationNode {
    Angle angle;
    View content;
};

struct ButtonNode {
    ButtonAction action;
    View label;
};

struct AccessibilityLabelNode {
    std::string label;
    View content;
};

struct ContainerBackgroundNode {
    Color color;
    View content;
};

struct WidgetURLNode {
    std::string url;
    View content;
};

// The alternatives can hold `View` members by value, although a view leads back to this type,
// because `View` has just a pointer to it.
struct ViewNode {
    std::variant<EmptyNode, GroupNode, StackNode, ZStackNode, SpacerNode, DividerNode, TextNode,
                 ImageNode, ShapeNode, ColorNode, PaddingNode, FixedFrameNode, FlexibleFrameNode,
                 EnvironmentNode, EnvironmentReaderNode, RotationNode, ButtonNode,
                 AccessibilityLabelNode, ContainerBackgroundNode, WidgetURLNode>
        value;
};

// A view holding one node of the tree.
template <typename Node> View viewOf(Node node)
{
    return View(std::make_shared<const ViewNode>(ViewNode{std::move(node)}));
}

} // namespace tavrin::ui
