#pragma once

#include "core/appintents/button_action.hpp"
#include "core/foundation/color.hpp"
#include "toolkit/text/text_fitting.hpp"
#include "toolkit/text/text_measurer.hpp"
#include "toolkit/views/alignment.hpp"
#include "toolkit/views/environment.hpp"
#include "toolkit/views/font.hpp"
#include "toolkit/views/geometry.hpp"
#include "toolkit/views/shape.hpp"
#include "toolkit/views/view.hpp"
#include "toolkit/views/view_key.hpp"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavrin::ui {

// What layout leaves for painting, inspection and hit testing: each view with
// its frame and what it needs to be drawn, nothing that needs laying out again.

struct PlacedStack {
    Axis axis = Axis::vertical;
    AxisAlignment alignment = AxisAlignment::center;
    double spacing = 0;
};

struct PlacedZStack {
    Alignment alignment;
};

struct PlacedSpacer {
    double minLength = 0;
};

struct PlacedDivider {
    Color color;
};

struct PlacedText {
    std::string content;
    // At its full size, monospaced digits included; the fit says how it was shrunk.
    Font font;
    Color color;
    Strikethrough strikethrough;
    std::optional<int> lineLimit;
    double minimumScaleFactor = 1;
    TextAlignment alignment = TextAlignment::leading;
    TextFit fit;
    // The setting layout measured, for a painter at its scale; null when the
    // measurer does not set texts as they are drawn.
    std::shared_ptr<const ShapedText> shaped;
};

// How a placed text is set to be drawn: as it was fitted, aligned and struck through.
inline TextRequest shownRequest(const PlacedText& text)
{
    Font font = text.font;
    font.size *= text.fit.fontScale;
    return {text.content,      font,           text.fit.wrapWidth,
            text.fit.maxLines, text.alignment, text.strikethrough.active};
}

struct PlacedImage {
    std::string symbol;
    Font font;
    Color color;
    // The glyph's text in the symbol face; unset for a name without a glyph.
    std::optional<std::string> glyph;
    // The point size the glyph is set at.
    double glyphSize = 0;
    // As for a text.
    std::shared_ptr<const ShapedText> shaped;
};

struct PlacedShape {
    Shape shape;
    ShapePaint::Kind paint = ShapePaint::Kind::fill;
    Color color;
    StrokeStyle style;
};

struct PlacedColor {
    Color color;
};

struct PlacedPadding {
    EdgeInsets insets;
};

struct PlacedFixedFrame {
    std::optional<double> width;
    std::optional<double> height;
    Alignment alignment;
};

struct PlacedFlexibleFrame {
    FlexibleFrame limits;
    Alignment alignment;
};

struct PlacedButton {
    ButtonAction action;
    ButtonStyleKind style = ButtonStyleKind::automatic;
};

struct PlacedEmpty {};

struct PlacedNode {
    using Content =
        std::variant<PlacedEmpty, PlacedStack, PlacedZStack, PlacedSpacer, PlacedDivider,
                     PlacedText, PlacedImage, PlacedShape, PlacedColor, PlacedPadding,
                     PlacedFixedFrame, PlacedFlexibleFrame, PlacedButton>;

    Content content;
    // In points from the widget's top-left corner.
    Rect frame;
    // Drawn turned by this about the frame's centre; frames stay unturned.
    Angle rotation;
    // The node's key in the list that made it.
    std::optional<ViewKey> key;
    std::optional<std::string> accessibilityLabel;
    std::vector<PlacedNode> children;
};

} // namespace tavrin::ui
