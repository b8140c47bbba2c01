/*
 * Names where content sits on each axis and turns that into an offset. A horizontal or vertical
 * alignment is first mapped by axisAlignment to start, center or end, so that the arithmetic in
 * alignedOffset is written once for both axes. The offset counts from the room's leading or top
 * edge and is negative when the child begins before it.
 */
#pragma once

namespace tavrin::ui {

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom };

struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    // Only declared here, because the struct is still incomplete inside its own body. The
    // definitions below are inline, so many sources can include them without clashing.
    static const Alignment center;
    static const Alignment leading;
    static const Alignment trailing;
    static const Alignment top;
    static const Alignment bottom;
    static const Alignment topLeading;
    static const Alignment topTrailing;
    static const Alignment bottomLeading;
    static const Alignment bottomTrailing;

    friend constexpr bool operator==(const Alignment&, const Alignment&) = default;
};

// A constant named after a single edge keeps the other axis centred, so leading is also vertically
// centred.
inline constexpr Alignment Alignment::center{HorizontalAlignment::center,
                                             VerticalAlignment::center};
inline constexpr Alignment Alignment::leading{HorizontalAlignment::leading,
                                              VerticalAlignment::center};
inline constexpr Alignment Alignment::trailing{HorizontalAlignment::trailing,
                                               VerticalAlignment::center};
inline constexpr Alignment Alignment::top{HorizontalAlignment::center, VerticalAlignment::top};
inline constexpr Alignment Alignment::bottom{HorizontalAlignment::center,
                                             VerticalAlignment::bottom};
inline constexpr Alignment Alignment::topLeading{HorizontalAlignment::leading,
                                                 VerticalAlignment::top};
inline constexpr Alignment Alignment::topTrailing{HorizontalAlignment::trailing,
                                                  VerticalAlignment::top};
inline constexpr Alignment Alignment::bottomLeading{HorizontalAlignment::leading,
                                                    VerticalAlignment::bottom};
inline constexpr Alignment Alignment::bottomTrailing{HorizontalAlignment::trailing,
                                                     VerticalAlignment::bottom};

// Where, along one axis, a child sits in the room its parent gives it.
enum class AxisAlignment { start, center, end };

constexpr AxisAlignment axisAlignment(HorizontalAlignment alignment)
{
    switch (alignment) {
    case HorizontalAlignment::leading:
        return AxisAlignment::start;
    case HorizontalAlignment::center:
        return AxisAlignment::center;
    case HorizontalAlignment::trailing:
        return AxisAlignment::end;
    }
    // Reached only by a value that is none of the enumerators; it falls back to the centre, as the
    // members of Alignment do by default.
    return AxisAlignment::center;
}

constexpr AxisAlignment axisAlignment(VerticalAlignment alignment)
{
    switch (alignment) {
    case VerticalAlignment::top:
        return AxisAlignment::start;
    case VerticalAlignment::center:
        return AxisAlignment::center;
    case VerticalAlignment::bottom:
        return AxisAlignment::end;
    }
    return AxisAlignment::center;
}

// The offset of a child of length `child` inside a room of length `room`; a
// child larger than its room overhangs it evenly when centred.
constexpr double alignedOffset(AxisAlignment alignment, double room, double child)
{
    switch (alignment) {
    case AxisAlignment::start:
        return 0;
    case AxisAlignment::center:
        // A child of 40 in a room of 100 starts at 30; one of 120 starts at -10 and overhangs by
        // 10 on both sides.
        return (room - child) / 2;
    case AxisAlignment::end:
        // The far edges meet: a child of 40 in a room of 100 starts at 60, and one of 120 at -20,
        // with the whole overhang before the start.
        return room - child;
    }
    return 0;
}

// A type of its own, so the axisAlignment overloads do not accept it.
enum class TextAlignment { leading, center, trailing };

} // namespace tavrin::ui
