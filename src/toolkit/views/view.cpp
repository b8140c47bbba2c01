/*
 * Builds the view tree. A modifier puts a copy of this view into a new node beside its own setting
 * and returns a view holding that node, so the original is unchanged and chained calls nest, the
 * last one outermost. The styling modifiers go through `transformEnvironment`, which stores a
 * function to be run on an environment later and changes nothing now. Views made from nothing or
 * from a null pointer share one empty node.
 */
#include "toolkit/views/view.hpp"

#include "toolkit/views/shape.hpp"
#include "toolkit/views/view_node.hpp"

#include <utility>

namespace tavrin::ui {
namespace {

std::shared_ptr<const ViewNode> emptyNode()
{
    // Built on the first call and shared from then on; C++ makes the initialisation of a local
    // static safe across threads.
    static const auto node = std::make_shared<const ViewNode>(ViewNode{EmptyNode{}});
    return node;
}

} // namespace

View::View()
    : m_node(emptyNode())
{
}

View::View(Color color)
    : View(viewOf(ColorNode{color}))
{
}

View::View(const Shape& shape)
    : View(viewOf(ShapeNode{shape, ShapePaint{}}))
{
}

// The condition is evaluated before the move, so the pointer is tested while it still holds the
// node.
View::View(std::shared_ptr<const ViewNode> node)
    : m_node(node ? std::move(node) : emptyNode())
{
}

View View::readingEnvironment(std::function<View(const Environment&)> body)
{
    return viewOf(EnvironmentReaderNode{std::move(body)});
}

View View::transformEnvironment(std::function<void(Environment&)> change) const
{
    return viewOf(EnvironmentNode{std::move(change), *this});
}

View View::font(const Font& font) const
{
    // `font` is captured by copy because the stored function outlives this call, and with it the
    // reference.
    return transformEnvironment([font](Environment& environment) {
        // A font that asks for monospaced digits keeps them; one that does not
        // leaves an outer monospacedDigit() in force.
        environment.monospacedDigit = environment.monospacedDigit || font.monospacedDigit;
        environment.font = font;
    });
}

View View::foregroundStyle(Color color) const
{
    return transformEnvironment(
        [color](Environment& environment) { environment.foregroundStyle = color; });
}

View View::monospacedDigit() const
{
    return transformEnvironment(
        [](Environment& environment) { environment.monospacedDigit = true; });
}

View View::strikethrough(bool active, std::optional<Color> color) const
{
    return transformEnvironment([active, color](Environment& environment) {
        // The whole value is replaced, so `strikethrough(false)` overwrites an active one already
        // in the environment.
        environment.strikethrough = Strikethrough{active, color};
    });
}

View View::lineLimit(std::optional<int> lines) const
{
    // An unset `lines` is written too: it lifts a limit already in the environment instead of
    // leaving it.
    return transformEnvironment(
        [lines](Environment& environment) { environment.lineLimit = lines; });
}

View View::minimumScaleFactor(double factor) const
{
    return transformEnvironment(
        [factor](Environment& environment) { environment.minimumScaleFactor = factor; });
}

View View::multilineTextAlignment(TextAlignment alignment) const
{
    return transformEnvironment(
        [alignment](Environment& environment) { environment.multilineTextAlignment = alignment; });
}

View View::buttonStyle(PlainButtonStyle) const
{
    // The argument's type selects the style; its value is not read.
    return transformEnvironment(
        [](Environment& environment) { environment.buttonStyle = ButtonStyleKind::plain; });
}

View View::padding(double length) const
{
    return padding(EdgeInsets::all(length));
}

View View::padding(const EdgeInsets& insets) const
{
    return viewOf(PaddingNode{insets, *this});
}

View View::frame(std::optional<double> width, std::optional<double> height,
                 Alignment alignment) const
{
    return viewOf(FixedFrameNode{width, height, alignment, *this});
}

View View::frame(const FlexibleFrame& limits, Alignment alignment) const
{
    return viewOf(FlexibleFrameNode{limits, alignment, *this});
}

View View::rotationEffect(Angle angle) const
{
    return viewOf(RotationNode{angle, *this});
}

View View::accessibilityLabel(std::string label) const
{
    return viewOf(AccessibilityLabelNode{std::move(label), *this});
}

View View::containerBackground(ContainerBackgroundPlacement, Alignment, Color color) const
{
    return viewOf(ContainerBackgroundNode{color, *this});
}

View View::widgetURL(std::string url) const
{
    return viewOf(WidgetURLNode{std::move(url), *this});
}

} // namespace tavrin::ui
