#pragma once

#include "core/foundation/color.hpp"
#include "toolkit/layout/layout_element.hpp"
#include "toolkit/text/text_measurer.hpp"
#include "toolkit/views/environment.hpp"
#include "toolkit/views/view.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tavrin::ui {

// What building the element tree gathers on the way for the host.
struct WidgetValues {
    std::optional<Color> containerBackground;
    std::optional<std::string> widgetURL;
};

// Turns a view into layout elements with the environment applied: bodies that
// read the environment are built, environment modifiers set their values for
// the views below, and lists, conditionals and other groups hand their
// children to the enclosing container one by one (a modifier on a group
// applies to each of its children). The outermost container background and
// widget URL are kept.
std::vector<LayoutElementPointer> makeElements(const View& view, const Environment& environment,
                                               const TextMeasurer& measurer, WidgetValues& values);

// The same for a place that holds one view: no child becomes an empty
// element, several are stacked vertically as the platform does.
LayoutElementPointer makeElement(const View& view, const Environment& environment,
                                 const TextMeasurer& measurer, WidgetValues& values);

} // namespace tavrin::ui
