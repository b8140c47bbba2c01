/*
 * Turns a laid-out widget into JSON. inspect writes the widget-wide facts and hands the root to an
 * Inspector, which walks the placed tree depth first. For each element, node lets the describe
 * overload for its content add that kind's fields, then adds the frame and the fields shared by
 * all kinds to the same object. Colours are resolved for the one appearance the Inspector was made
 * with, and an unset value is mostly written as null, so that its key stays present.
 */
#include "toolkit/export/inspect.hpp"

#include <cmath>

namespace tavrin::ui {
namespace {

using nlohmann::json;

// Four decimals keep frames readable without hiding anything a point shows.
double rounded(double value)
{
    // Infinity and NaN have no decimals to round and come back unchanged; nlohmann::json prints
    // such numbers as null.
    if (!std::isfinite(value))
        return value;
    // For example, 1.23456 becomes 12345.6, rounds to 12346 and comes back as 1.2346.
    const double result = std::round(value * 10000) / 10000;
    // A tiny negative such as -0.00001 rounds to negative zero, which compares equal to 0 and is
    // replaced by plain 0, so no "-0.0" is printed.
    return result == 0 ? 0 : result;
}

json colorObject(Color color, Appearance appearance)
{
    // nlohmann::json reads a braced list of pairs that each start with a string as an object;
    // callers either nest this one or merge its two keys into their own.
    return {{"color", hexString(color.resolved(appearance))}, {"opacity", rounded(color.alpha())}};
}

std::string_view toString(HorizontalAlignment alignment)
{
    switch (alignment) {
    case HorizontalAlignment::leading:
        return "leading";
    case HorizontalAlignment::center:
        return "center";
    case HorizontalAlignment::trailing:
        return "trailing";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default case, so
    // a compiler can warn when a new enumerator is not handled.
    return "center";
}

std::string_view toString(VerticalAlignment alignment)
{
    switch (alignment) {
    case VerticalAlignment::top:
        return "top";
    case VerticalAlignment::center:
        return "center";
    case VerticalAlignment::bottom:
        return "bottom";
    }
    return "center";
}

// Gives the same words as the two overloads above: start is "top" in a row and "leading" in a
// column.
std::string_view toString(AxisAlignment alignment, Axis axis)
{
    // A stack aligns across its axis: a row's children vertically.
    switch (alignment) {
    case AxisAlignment::start:
        return axis == Axis::horizontal ? "top" : "leading";
    case AxisAlignment::center:
        return "center";
    case AxisAlignment::end:
        return axis == Axis::horizontal ? "bottom" : "trailing";
    }
    return "center";
}

json alignmentObject(Alignment alignment)
{
    return {{"horizontal", toString(alignment.horizontal)},
            {"vertical", toString(alignment.vertical)}};
}

json optionalNumber(std::optional<double> value)
{
    // Null tells an unset value apart from a set 0.
    return value ? json(rounded(*value)) : json(nullptr);
}

std::string_view toString(LineCap cap)
{
    switch (cap) {
    case LineCap::butt:
        return "butt";
    case LineCap::round:
        return "round";
    case LineCap::square:
        return "square";
    }
    return "butt";
}

std::string_view toString(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::leading:
        return "leading";
    case TextAlignment::center:
        return "center";
    case TextAlignment::trailing:
        return "trailing";
    }
    return "leading";
}

json fontObject(const Font& font)
{
    return {{"size", rounded(font.size)},
            {"weight", toString(font.weight)},
            {"design", toString(font.design)},
            {"monospacedDigit", font.monospacedDigit}};
}

// Holds nothing but the appearance, so one instance can describe a whole tree. std::visit picks
// the describe overload at compile time: a new content type needs a fitting overload before this
// builds.
class Inspector {
public:
    explicit Inspector(Appearance appearance)
        : m_appearance(appearance)
    {
    }

    json node(const PlacedNode& placed) const
    {
        // An explicit object, since a default json is null. Its keys are kept sorted by
        // nlohmann::json, so the order of the writes below does not show in the output.
        json object = json::object();
        std::visit([&](const auto& content) { describe(content, object); }, placed.content);
        const auto& frame = placed.frame;
        object["frame"] = {rounded(frame.x), rounded(frame.y), rounded(frame.width),
                           rounded(frame.height)};
        // A shape reports its rotation even when it is 0; other content does so only when it is
        // turned. The test is in radians, the written value in degrees.
        if (placed.rotation.inRadians() != 0 || std::holds_alternative<PlacedShape>(placed.content))
            object["rotation"] = rounded(placed.rotation.inDegrees());
        // The key is a variant; visiting it stores the held value with its own JSON type instead
        // of turning it into text.
        if (placed.key)
            std::visit([&](const auto& key) { object["key"] = key; }, *placed.key);
        if (placed.accessibilityLabel)
            object["accessibilityLabel"] = *placed.accessibilityLabel;
        // An element without children gets no "children" key at all, rather than an empty array.
        if (!placed.children.empty()) {
            json children = json::array();
            // The recursion keeps the children in their placed order.
            for (const auto& child : placed.children)
                children.push_back(node(child));
            object["children"] = std::move(children);
        }
        return object;
    }

private:
    json color(Color value) const { return colorObject(value, m_appearance); }

    void describe(const PlacedEmpty&, json& object) const { object["type"] = "empty"; }

    void describe(const PlacedStack& stack, json& object) const
    {
        object["type"] = stack.axis == Axis::horizontal ? "hstack" : "vstack";
        // The axis decides the wording, so it has to be passed along with the alignment.
        object["alignment"] = toString(stack.alignment, stack.axis);
        object["spacing"] = rounded(stack.spacing);
    }

    void describe(const PlacedZStack& stack, json& object) const
    {
        object["type"] = "zstack";
        object["alignment"] = alignmentObject(stack.alignment);
    }

    void describe(const PlacedSpacer& spacer, json& object) const
    {
        object["type"] = "spacer";
        object["minLength"] = rounded(spacer.minLength);
    }

    void describe(const PlacedDivider& divider, json& object) const
    {
        object["type"] = "divider";
        // update merges "color" and "opacity" into the element's own object instead of nesting
        // them.
        object.update(color(divider.color));
    }

    void describe(const PlacedText& text, json& object) const
    {
        object["type"] = "text";
        object["text"] = text.content;
        object["font"] = fontObject(text.font);
        object.update(color(text.color));
        object["lineLimit"] = text.lineLimit ? json(*text.lineLimit) : json(nullptr);
        object["minimumScaleFactor"] = rounded(text.minimumScaleFactor);
        object["multilineTextAlignment"] = toString(text.alignment);
        // Null means no strikethrough. An active one without a colour of its own reports the
        // text's colour.
        object["strikethrough"] = text.strikethrough.active
                                      ? color(text.strikethrough.color.value_or(text.color))
                                      : json(nullptr);
        // These three report how the text was fitted, unlike the fields above, which report what
        // was asked for.
        object["truncated"] = text.fit.truncated;
        object["lines"] = text.fit.lineCount;
        object["scale"] = rounded(text.fit.fontScale);
    }

    void describe(const PlacedImage& image, json& object) const
    {
        object["type"] = "image";
        object["symbol"] = image.symbol;
        // Says only whether a glyph is present; the glyph itself is not written.
        object["drawn"] = image.glyph.has_value();
        object["font"] = fontObject(image.font);
        object.update(color(image.color));
    }

    void describe(const PlacedShape& shape, json& object) const
    {
        const auto& outline = shape.shape;
        object["type"] = outline.kind() == Shape::Kind::circle ? "circle" : "roundedRectangle";
        // A circle leaves out both corner fields instead of writing null.
        if (outline.kind() == Shape::Kind::roundedRectangle) {
            object["cornerSize"] = {rounded(outline.cornerSize().width),
                                    rounded(outline.cornerSize().height)};
            object["cornerStyle"] =
                outline.cornerStyle() == RoundedCornerStyle::continuous ? "continuous" : "circular";
        }
        object["trim"] = {rounded(outline.trimFrom()), rounded(outline.trimTo())};
        // All three paint keys start as null, and exactly one is replaced below, so a reader finds
        // each key on every shape.
        object["fill"] = nullptr;
        object["stroke"] = nullptr;
        object["strokeBorder"] = nullptr;
        if (shape.paint == ShapePaint::Kind::fill) {
            object["fill"] = color(shape.color);
            // A fill uses no line style, and returning here leaves both stroke keys null.
            return;
        }
        // Starts as the colour object and gains the line style, so colour and style sit side by
        // side under one key.
        json stroke = color(shape.color);
        stroke["width"] = rounded(shape.style.lineWidth);
        stroke["cap"] = toString(shape.style.lineCap);
        stroke["join"] = shape.style.lineJoin == LineJoin::miter   ? "miter"
                         : shape.style.lineJoin == LineJoin::round ? "round"
                                                                   : "bevel";
        stroke["miterLimit"] = rounded(shape.style.miterLimit);
        // The dash pattern is copied as it is, without passing through rounded.
        stroke["dash"] = shape.style.dash;
        stroke["dashPhase"] = rounded(shape.style.dashPhase);
        // Fill has already returned, so whatever is not a plain stroke is written as a border
        // stroke.
        object[shape.paint == ShapePaint::Kind::stroke ? "stroke" : "strokeBorder"] =
            std::move(stroke);
    }

    void describe(const PlacedColor& value, json& object) const
    {
        object["type"] = "color";
        object.update(color(value.color));
    }

    void describe(const PlacedPadding& padding, json& object) const
    {
        object["type"] = "padding";
        object["insets"] = {{"top", rounded(padding.insets.top)},
                            {"leading", rounded(padding.insets.leading)},
                            {"bottom", rounded(padding.insets.bottom)},
                            {"trailing", rounded(padding.insets.trailing)}};
    }

    void describe(const PlacedFixedFrame& frame, json& object) const
    {
        object["type"] = "frame";
        // A frame may fix just one axis; the other is then null.
        object["width"] = optionalNumber(frame.width);
        object["height"] = optionalNumber(frame.height);
        object["alignment"] = alignmentObject(frame.alignment);
    }

    void describe(const PlacedFlexibleFrame& frame, json& object) const
    {
        object["type"] = "flexibleFrame";
        object["minWidth"] = optionalNumber(frame.limits.minWidth);
        object["maxWidth"] = optionalNumber(frame.limits.maxWidth);
        object["minHeight"] = optionalNumber(frame.limits.minHeight);
        object["maxHeight"] = optionalNumber(frame.limits.maxHeight);
        object["alignment"] = alignmentObject(frame.alignment);
    }

    void describe(const PlacedButton& button, json& object) const
    {
        object["type"] = "button";
        // Every style other than plain is reported as "automatic".
        object["buttonStyle"] = button.style == ButtonStyleKind::plain ? "plain" : "automatic";
        // The double braces matter: a list holding one pair makes an object, while single braces
        // would make an array of two strings.
        json action = {{"intent", button.action.intentName}};
        // Parameters go beside "intent" in the same flat object, each under its own name and with
        // the JSON type of the value it holds.
        for (const auto& parameter : button.action.parameters)
            std::visit([&](const auto& held) { action[parameter.first] = held; }, parameter.second);
        object["action"] = std::move(action);
    }

    Appearance m_appearance;
};

} // namespace

std::string_view toString(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemSmall:
        return "systemSmall";
    case WidgetFamily::systemMedium:
        return "systemMedium";
    case WidgetFamily::systemLarge:
        return "systemLarge";
    case WidgetFamily::systemExtraLarge:
        return "systemExtraLarge";
    case WidgetFamily::accessoryCircular:
        return "accessoryCircular";
    case WidgetFamily::accessoryRectangular:
        return "accessoryRectangular";
    case WidgetFamily::accessoryInline:
        return "accessoryInline";
    }
    return "systemSmall";
}

std::string_view toString(Appearance appearance)
{
    return appearance == Appearance::dark ? "dark" : "light";
}

json inspect(const LayoutResult& layout, Appearance appearance)
{
    json object;
    object["family"] = toString(layout.family);
    // Two bare numbers in braces make an array, here width then height.
    object["size"] = {rounded(layout.size.width), rounded(layout.size.height)};
    object["appearance"] = toString(appearance);
    // Only the resolved hex string is written for the background, without the separate opacity
    // that element colours carry.
    object["background"] = layout.containerBackground
                               ? json(hexString(layout.containerBackground->resolved(appearance)))
                               : json(nullptr);
    object["url"] = layout.widgetURL ? json(*layout.widgetURL) : json(nullptr);
    object["root"] = Inspector(appearance).node(layout.root);
    return object;
}

} // namespace tavrin::ui
