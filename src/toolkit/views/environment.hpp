#pragma once

#include "core/foundation/color.hpp"
#include "core/widgetkit/widget_family.hpp"
#include "toolkit/views/alignment.hpp"
#include "toolkit/views/font.hpp"

#include <optional>

namespace tavrin::ui {

// How a button draws around its label.
enum class ButtonStyleKind { automatic, plain };

// The platform's plain style: only the label is drawn.
struct PlainButtonStyle {};

struct Strikethrough {
    bool active = false;
    // Unset: the text's own colour.
    std::optional<Color> color = std::nullopt;

    friend bool operator==(const Strikethrough&, const Strikethrough&) = default;
};

// The label colour the platform uses when no foreground style is set.
inline constexpr Color primaryForeground = Color::dynamic(0x000000, 0xFFFFFF);

// Values that flow from a modifier down to every view below it until a nearer
// modifier sets them again.
struct Environment {
    Font font;
    Color foregroundStyle = primaryForeground;
    bool monospacedDigit = false;
    Strikethrough strikethrough;
    // Unset: as many lines as the text needs.
    std::optional<int> lineLimit = std::nullopt;
    double minimumScaleFactor = 1.0;
    TextAlignment multilineTextAlignment = TextAlignment::leading;
    WidgetFamily widgetFamily = WidgetFamily::systemSmall;
    ButtonStyleKind buttonStyle = ButtonStyleKind::automatic;

    friend bool operator==(const Environment&, const Environment&) = default;
};

} // namespace tavrin::ui
