/*
 * Turns a tree of views into the layout elements that will measure and place it. ElementBuilder
 * visits each view's node, and the matching `add` overload appends any number of elements to the
 * caller's vector: a stack appends one, a group passes on those of its children, and modifiers
 * such as padding wrap each element of their content. The environment is handed down by reference,
 * while the background and URL, which belong to the whole widget, go into the caller's
 * WidgetValues. The axis of the surrounding stack is kept as builder state, for dividers.
 */
#include "toolkit/layout/element_tree.hpp"

#include "toolkit/layout/decorating_layouts.hpp"
#include "toolkit/layout/frame_layout.hpp"
#include "toolkit/layout/leaf_layouts.hpp"
#include "toolkit/layout/padding_layout.hpp"
#include "toolkit/layout/stack_layout.hpp"
#include "toolkit/layout/text_layout.hpp"
#include "toolkit/layout/zstack_layout.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/view_node.hpp"

#include <memory>
#include <type_traits>

namespace tavrin::ui {
namespace {

class ElementBuilder {
public:
    // Both arguments are kept as references, so they must outlive the builder.
    ElementBuilder(const TextMeasurer& measurer, WidgetValues& values)
        : m_measurer(measurer)
        , m_values(values)
    {
    }

    void build(const View& view, const Environment& environment,
               std::vector<LayoutElementPointer>& out)
    {
        // The overload is chosen at compile time for every kind of node the variant can hold, so a
        // new kind needs its own `add`.
        std::visit([&](const auto& node) { add(node, environment, out); }, view.node().value);
    }

    // For places that can hold only one element. No elements become an EmptyLayout, a single one
    // is returned unwrapped, and several are put in a centered vertical stack, so the result is
    // never missing.
    LayoutElementPointer buildOne(const View& view, const Environment& environment)
    {
        std::vector<LayoutElementPointer> elements;
        build(view, environment, elements);
        if (elements.empty())
            return std::make_unique<EmptyLayout>();
        if (elements.size() == 1)
            return std::move(elements.front());
        return std::make_unique<StackLayout>(Axis::vertical, AxisAlignment::center, defaultSpacing,
                                             std::move(elements));
    }

private:
    // Builds the content and wraps each element it gives.
    template <typename Wrap>
    void wrapEach(const View& content, const Environment& environment,
                  std::vector<LayoutElementPointer>& out, Wrap wrap)
    {
        // Built into a separate vector so that only this content's elements are wrapped, not those
        // already in `out`. Padding around a group of three texts therefore gives three padded
        // elements.
        std::vector<LayoutElementPointer> elements;
        build(content, environment, elements);
        for (auto& element : elements)
            out.push_back(wrap(std::move(element)));
    }

    std::vector<LayoutElementPointer> children(const std::vector<View>& views,
                                               const Environment& environment,
                                               std::optional<Axis> stackAxis)
    {
        // The outer axis is put back after the children. In a horizontal stack holding a vertical
        // stack and then a divider, the divider must see the horizontal axis again.
        const auto outerAxis = m_stackAxis;
        m_stackAxis = stackAxis;
        std::vector<LayoutElementPointer> elements;
        for (const auto& view : views)
            build(view, environment, elements);
        m_stackAxis = outerAxis;
        return elements;
    }

    // Appends nothing, so a surrounding stack gets no element for it.
    void add(const EmptyNode&, const Environment&, std::vector<LayoutElementPointer>&) {}

    void add(const GroupNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        for (std::size_t index = 0; index < node.children.size(); ++index) {
            // There may be fewer keys than children, and the children past the last key are built
            // without one. With three children and one key, only the first is annotated.
            if (index >= node.keys.size()) {
                build(node.children[index], environment, out);
                continue;
            }
            // A child that gives several elements has the same key put on each of them.
            wrapEach(node.children[index], environment, out, [&](LayoutElementPointer element) {
                return std::make_unique<AnnotationLayout>(Annotation{node.keys[index], {}, {}},
                                                          std::move(element));
            });
        }
    }

    void add(const StackNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        out.push_back(
            std::make_unique<StackLayout>(node.axis, node.alignment, node.spacing,
                                          children(node.children, environment, node.axis)));
    }

    void add(const ZStackNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        // Passes on the current axis instead of setting one, so a divider inside still follows the
        // nearest stack around the ZStack, if there is one.
        out.push_back(std::make_unique<ZStackLayout>(
            node.alignment, children(node.children, environment, m_stackAxis)));
    }

    void add(const SpacerNode& node, const Environment&, std::vector<LayoutElementPointer>& out)
    {
        out.push_back(std::make_unique<SpacerLayout>(node.minLength));
    }

    void add(const DividerNode&, const Environment&, std::vector<LayoutElementPointer>& out)
    {
        // Outside a stack the axis is empty, and the divider is made without one.
        out.push_back(std::make_unique<DividerLayout>(m_stackAxis));
    }

    void add(const TextNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        out.push_back(std::make_unique<TextLayout>(m_measurer, node.content, environment));
    }

    void add(const ImageNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        out.push_back(std::make_unique<ImageLayout>(m_measurer, node.systemName, environment));
    }

    void add(const ShapeNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        // A shape with no color of its own takes the foreground style in force at this point of
        // the tree, and it is fixed here, not at painting.
        out.push_back(std::make_unique<ShapeLayout>(
            PlacedShape{node.shape, node.paint.kind,
                        node.paint.color.value_or(environment.foregroundStyle), node.paint.style}));
    }

    void add(const ColorNode& node, const Environment&, std::vector<LayoutElementPointer>& out)
    {
        out.push_back(std::make_unique<ColorLayout>(node.color));
    }

    void add(const PaddingNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        wrapEach(node.content, environment, out, [&](LayoutElementPointer element) {
            return std::make_unique<PaddingLayout>(node.insets, std::move(element));
        });
    }

    void add(const FixedFrameNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        wrapEach(node.content, environment, out, [&](LayoutElementPointer element) {
            return std::make_unique<FixedFrameLayout>(node.width, node.height, node.alignment,
                                                      std::move(element));
        });
    }

    void add(const FlexibleFrameNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        wrapEach(node.content, environment, out, [&](LayoutElementPointer element) {
            return std::make_unique<FlexibleFrameLayout>(node.limits, node.alignment,
                                                         std::move(element));
        });
    }

    void add(const EnvironmentNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        // The change is made to a copy, so it reaches this node's content but not its siblings.
        // Without a change function the content is built in an equal environment.
        Environment changed = environment;
        if (node.change)
            node.change(changed);
        build(node.content, changed, out);
    }

    void add(const EnvironmentReaderNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        // The body sees the environment as changed by the modifiers around it. The view it returns
        // is a temporary that lives until `build` has finished.
        if (node.body)
            build(node.body(environment), environment, out);
    }

    void add(const RotationNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        // Each element gets the angle separately, so a group of two is rotated as two elements,
        // not as one picture.
        wrapEach(node.content, environment, out, [&](LayoutElementPointer element) {
            return std::make_unique<AnnotationLayout>(Annotation{{}, {}, node.angle},
                                                      std::move(element));
        });
    }

    void add(const ButtonNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        // A button holds one label element, so a label made of an image and a text becomes a
        // vertical stack through buildOne. The style is the one in force around the button.
        out.push_back(std::make_unique<ButtonLayout>(node.action, environment.buttonStyle,
                                                     buildOne(node.label, environment)));
    }

    void add(const AccessibilityLabelNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        wrapEach(node.content, environment, out, [&](LayoutElementPointer element) {
            return std::make_unique<AnnotationLayout>(Annotation{{}, node.label, {}},
                                                      std::move(element));
        });
    }

    void add(const ContainerBackgroundNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        // The first background met wins. A node is handled before its content, so red set outside
        // blue gives red, and among siblings the earlier one counts. A value the caller has
        // already filled in is kept too.
        if (!m_values.containerBackground)
            m_values.containerBackground = node.color;
        build(node.content, environment, out);
    }

    void add(const WidgetURLNode& node, const Environment& environment,
             std::vector<LayoutElementPointer>& out)
    {
        // Stored before the content is built, so an outer URL takes precedence over one further
        // in.
        if (!m_values.widgetURL)
            m_values.widgetURL = node.url;
        build(node.content, environment, out);
    }

    const TextMeasurer& m_measurer;
    WidgetValues& m_values;
    // Axis of the nearest enclosing stack, empty outside one; `children` sets it and restores it.
    std::optional<Axis> m_stackAxis;
};

} // namespace

// Returns the view's elements side by side, possibly none. `values` is filled during this walk, so
// it is complete only after the call.
std::vector<LayoutElementPointer> makeElements(const View& view, const Environment& environment,
                                               const TextMeasurer& measurer, WidgetValues& values)
{
    std::vector<LayoutElementPointer> elements;
    ElementBuilder(measurer, values).build(view, environment, elements);
    return elements;
}

// Like makeElements, but always gives a single element, even for an empty view.
LayoutElementPointer makeElement(const View& view, const Environment& environment,
                                 const TextMeasurer& measurer, WidgetValues& values)
{
    return ElementBuilder(measurer, values).buildOne(view, environment);
}

} // namespace tavrin::ui
