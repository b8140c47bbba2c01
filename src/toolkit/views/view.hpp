#pragma once

#include "core/foundation/color.hpp"
#include "toolkit/views/alignment.hpp"
#include "toolkit/views/environment.hpp"
#include "toolkit/views/font.hpp"
#include "toolkit/views/geometry.hpp"
#include "toolkit/views/proposed_size.hpp"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavrin::ui {

struct ViewNode;
class Shape;
class View;

// A view written by the user: a value whose `body()` is another view.
template <typename T>
concept ComposedView = !std::derived_from<T, View> && requires(const T& value)
{
    {
        value.body()
        } -> std::convertible_to<View>;
};

// A view whose body depends on the environment it is laid out in, as a view
// reading the widget family does.
template <typename T>
concept EnvironmentReadingView =
    !std::derived_from<T, View> && requires(const T& value, const Environment& environment)
{
    {
        value.body(environment)
        } -> std::convertible_to<View>;
};

// Minima and maxima of a flexible frame; unset ones do not constrain.
struct FlexibleFrame {
    std::optional<double> minWidth = std::nullopt;
    std::optional<double> maxWidth = std::nullopt;
    std::optional<double> minHeight = std::nullopt;
    std::optional<double> maxHeight = std::nullopt;

    friend bool operator==(const FlexibleFrame&, const FlexibleFrame&) = default;
};

// frame(maxWidth: infinity, maxHeight: infinity): takes all the parent offers.
inline constexpr FlexibleFrame fillingParent{
    .minWidth = {}, .maxWidth = infinity, .minHeight = {}, .maxHeight = infinity};
// frame(maxWidth: infinity): takes the whole width the parent offers.
inline constexpr FlexibleFrame fillingWidth{
    .minWidth = {}, .maxWidth = infinity, .minHeight = {}, .maxHeight = {}};

enum class ContainerBackgroundPlacement { widget };

// A declarative view: an immutable value, cheap to copy (its tree is shared).
// Modifiers return a new view wrapping this one and never change it.
class View {
public:
    // Contributes nothing: no size, no spacing in a stack.
    View();
    View(Color color);
    // The shape filled with the foreground style.
    View(const Shape& shape);

    template <ComposedView T>
    View(const T& value)
        : View(View(value.body()))
    {
    }

    template <EnvironmentReadingView T>
    View(const T& value)
        : View(readingEnvironment(
              [value](const Environment& environment) { return View(value.body(environment)); }))
    {
    }

    explicit View(std::shared_ptr<const ViewNode> node);

    // A view built when the environment it is laid out in is known.
    static View readingEnvironment(std::function<View(const Environment&)> body);

    View font(const Font& font) const;
    View foregroundStyle(Color color) const;
    View monospacedDigit() const;
    View strikethrough(bool active = true, std::optional<Color> color = std::nullopt) const;
    View lineLimit(std::optional<int> lines) const;
    View minimumScaleFactor(double factor) const;
    View multilineTextAlignment(TextAlignment alignment) const;
    View buttonStyle(PlainButtonStyle style) const;
    View transformEnvironment(std::function<void(Environment&)> change) const;

    View padding(double length) const;
    View padding(const EdgeInsets& insets) const;
    View frame(std::optional<double> width, std::optional<double> height,
               Alignment alignment = Alignment::center) const;
    View frame(const FlexibleFrame& limits, Alignment alignment = Alignment::center) const;
    // About the centre of the view's frame; layout does not see it.
    View rotationEffect(Angle angle) const;

    View accessibilityLabel(std::string label) const;

    // The colour the host fills the whole widget with, behind the content.
    View containerBackground(ContainerBackgroundPlacement placement, Alignment alignment,
                             Color color) const;
    // What a click outside every button opens.
    View widgetURL(std::string url) const;

    const ViewNode& node() const { return *m_node; }

private:
    std::shared_ptr<const ViewNode> m_node;
};

} // namespace tavrin::ui
