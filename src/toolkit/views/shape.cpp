/*
 * Turns a shape and a way of painting it into a View. The drawing methods are const and make a new
 * node per call, so one Shape can be filled and stroked separately. The overloads that take a line
 * width build a StrokeStyle and pass it on to their counterparts.
 */
#include "toolkit/views/shape.hpp"

#include "toolkit/views/view.hpp"
#include "toolkit/views/view_node.hpp"

#include <memory>
#include <utility>

namespace tavrin::ui {
namespace {

View shapeView(const Shape& shape, ShapePaint paint)
{
    return View(std::make_shared<const ViewNode>(ViewNode{ShapeNode{shape, std::move(paint)}}));
}

StrokeStyle lineStyle(double lineWidth)
{
    StrokeStyle style;
    // Everything but the width keeps StrokeStyle's defaults.
    style.lineWidth = lineWidth;
    return style;
}

} // namespace

Shape::Shape(Kind kind, Size cornerSize, RoundedCornerStyle cornerStyle)
    : m_kind(kind)
    , m_cornerSize(cornerSize)
    , m_cornerStyle(cornerStyle)
{
}

Shape Shape::trim(double from, double to) const
{
    Shape trimmed = *this;
    // Replaces any earlier trim rather than trimming within it: trim(0, 0.5).trim(0, 0.8) leaves 0
    // to 0.8.
    trimmed.m_trimFrom = from;
    trimmed.m_trimTo = to;
    return trimmed;
}

View Shape::fill(Color color) const
{
    return shapeView(*this, {ShapePaint::Kind::fill, color, {}});
}

View Shape::stroke(Color color, StrokeStyle style) const
{
    return shapeView(*this, {ShapePaint::Kind::stroke, color, std::move(style)});
}

View Shape::stroke(Color color, double lineWidth) const
{
    return stroke(color, lineStyle(lineWidth));
}

View Shape::strokeBorder(Color color, StrokeStyle style) const
{
    // Differs from stroke only in the paint's kind.
    return shapeView(*this, {ShapePaint::Kind::strokeBorder, color, std::move(style)});
}

View Shape::strokeBorder(Color color, double lineWidth) const
{
    return strokeBorder(color, lineStyle(lineWidth));
}

Circle::Circle()
    : Shape(Kind::circle, {}, RoundedCornerStyle::circular)
{
}

RoundedRectangle::RoundedRectangle(Size cornerSize, RoundedCornerStyle style)
    : Shape(Kind::roundedRectangle, cornerSize, style)
{
}

// One radius serves both directions, so 8 gives corners of 8 by 8.
RoundedRectangle::RoundedRectangle(double cornerRadius, RoundedCornerStyle style)
    : Shape(Kind::roundedRectangle, {cornerRadius, cornerRadius}, style)
{
}

} // namespace tavrin::ui
