#pragma once

#include "core/foundation/color.hpp"
#include "toolkit/views/geometry.hpp"

#include <optional>
#include <vector>

namespace tavrin::ui {

class View;

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

struct StrokeStyle {
    double lineWidth = 1;
    LineCap lineCap = LineCap::butt;
    LineJoin lineJoin = LineJoin::miter;
    double miterLimit = 10;
    std::vector<double> dash = {};
    double dashPhase = 0;

    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

// `circular` corners are quarter circles; `continuous` ones ease into the
// straight edges with no jump in curvature, as the platform draws them.
enum class RoundedCornerStyle { circular, continuous };

// An outline that fits a frame; it becomes a view when it is filled or stroked.
class Shape {
public:
    enum class Kind { circle, roundedRectangle };

    Kind kind() const { return m_kind; }
    Size cornerSize() const { return m_cornerSize; }
    RoundedCornerStyle cornerStyle() const { return m_cornerStyle; }
    double trimFrom() const { return m_trimFrom; }
    double trimTo() const { return m_trimTo; }

    // The part of the outline from `from` to `to`, as fractions of its length
    // from the rightmost point, clockwise.
    Shape trim(double from, double to) const;

    View fill(Color color) const;
    // Centred on the outline: half the width lies outside the frame.
    View stroke(Color color, StrokeStyle style) const;
    View stroke(Color color, double lineWidth) const;
    // Inside the outline: the shape is inset by half the width, then stroked.
    View strokeBorder(Color color, StrokeStyle style) const;
    View strokeBorder(Color color, double lineWidth) const;

    friend bool operator==(const Shape&, const Shape&) = default;

protected:
    Shape(Kind kind, Size cornerSize, RoundedCornerStyle cornerStyle);

private:
    Kind m_kind = Kind::circle;
    Size m_cornerSize;
    RoundedCornerStyle m_cornerStyle = RoundedCornerStyle::circular;
    double m_trimFrom = 0;
    double m_trimTo = 1;
};

// The largest circle centred in the frame.
class Circle : public Shape {
public:
    Circle();
};

class RoundedRectangle : public Shape {
public:
    RoundedRectangle(Size cornerSize, RoundedCornerStyle style = RoundedCornerStyle::circular);
    RoundedRectangle(double cornerRadius, RoundedCornerStyle style = RoundedCornerStyle::circular);
};

// How a shape view puts colour on its outline.
struct ShapePaint {
    enum class Kind { fill, stroke, strokeBorder };

    Kind kind = Kind::fill;
    // Unset: the environment's foreground style.
    std::optional<Color> color = std::nullopt;
    StrokeStyle style = {};

    friend bool operator==(const ShapePaint&, const ShapePaint&) = default;
};

} // namespace tavrin::ui
