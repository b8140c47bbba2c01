#pragma once

#include "core/appintents/button_action.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/views/geometry.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tavrin::ui {

struct ButtonPlacement {
    Rect frame;
    ButtonAction action;
    std::optional<std::string> accessibilityLabel;
};

// What a click at a point reaches.
struct HitTarget {
    // The innermost button whose frame holds the point.
    std::optional<ButtonPlacement> button;
    // The widget URL, when no button was hit.
    std::optional<std::string> url;
};

HitTarget hitTest(const LayoutResult& layout, Point point);

// Every button, in drawing order, for hosts that offer them to the keyboard
// and to screen readers.
std::vector<ButtonPlacement> buttons(const LayoutResult& layout);

} // namespace tavrin::ui
