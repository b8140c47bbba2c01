#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrin::ui {

// Sizes and positions are in points; y grows downwards from the top-left corner.
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Point center(const Rect& rect)
{
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// Closed on the top-left edges, open on the bottom-right ones, so that two
// neighbouring frames never both contain a point on their shared edge.
inline bool contains(const Rect& rect, Point point)
{
    return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width &&
           point.y < rect.y + rect.height;
}

struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    static constexpr EdgeInsets all(double length) { return {length, length, length, length}; }

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

inline Rect inset(const Rect& rect, const EdgeInsets& insets)
{
    return {rect.x + insets.leading, rect.y + insets.top,
            std::max(0.0, rect.width - insets.leading - insets.trailing),
            std::max(0.0, rect.height - insets.top - insets.bottom)};
}

enum class Axis { horizontal, vertical };

inline double along(Axis axis, Size size)
{
    return axis == Axis::horizontal ? size.width : size.height;
}
inline double across(Axis axis, Size size)
{
    return axis == Axis::horizontal ? size.height : size.width;
}
inline Size makeSize(Axis axis, double alongLength, double acrossLength)
{
    return axis == Axis::horizontal ? Size{alongLength, acrossLength}
                                    : Size{acrossLength, alongLength};
}

// An angle of rotation; positive turns clockwise on screen, as y grows downwards.
class Angle {
public:
    constexpr Angle() = default;
    static constexpr Angle radians(double value) { return Angle{value}; }
    static constexpr Angle degrees(double value) { return Angle{value * std::numbers::pi / 180}; }

    constexpr double inRadians() const { return m_radians; }
    constexpr double inDegrees() const { return m_radians * 180 / std::numbers::pi; }

    friend constexpr bool operator==(const Angle&, const Angle&) = default;

private:
    constexpr explicit Angle(double value)
        : m_radians(value)
    {
    }

    double m_radians = 0;
};

} // namespace tavrin::ui
