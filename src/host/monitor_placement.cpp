/*
 * Works out where a widget's rectangle goes among the monitors, by plain arithmetic that keeps
 * nothing between calls. Monitors are picked by name, by largest overlap or by least distance;
 * spots come from a list of candidates or from clamping. The monitor pointers handed back point
 * into the caller's span, so its storage must outlive their use. Where two monitors suit equally
 * well, the earlier in the span wins.
 */
#include "host/monitor_placement.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavrin::host {

namespace {

// From the monitor's edges, and between two widgets: apart enough to be
// told apart and grabbed one at a time.
constexpr int edgeMargin = 24;
// Counted on every side of a taken rectangle, so the candidates and the overlap test in freeSpot
// must both use it.
constexpr int widgetGap = 16;

// Edges count as inside: on a monitor from 0 to 1920, a widget 300 wide still fits at x 1620.
bool holds(const MonitorArea& monitor, ScreenPoint point, int width, int height)
{
    return point.x >= monitor.x && point.y >= monitor.y &&
           point.x + width <= monitor.x + monitor.width &&
           point.y + height <= monitor.y + monitor.height;
}

// How far the widget's rectangle lies from the monitor's, squared; 0 when
// they meet.
std::int64_t distance(const MonitorArea& monitor, ScreenPoint point, int width, int height)
{
    // Works along one axis in 64 bits, so that neither the sums nor the squares below overflow an
    // int. A widget starting at 2000 beside an area ending at 1920 gives 80; touching edges give
    // 0.
    const auto gap = [](std::int64_t start, std::int64_t length, std::int64_t areaStart,
                        std::int64_t areaLength) -> std::int64_t {
        if (start + length < areaStart)
            return areaStart - (start + length);
        if (start > areaStart + areaLength)
            return start - (areaStart + areaLength);
        return 0;
    };
    const auto across = gap(point.x, width, monitor.x, monitor.width);
    const auto down = gap(point.y, height, monitor.y, monitor.height);
    // Callers only compare distances, so no root is taken: gaps of 80 and 60 give 10000.
    return across * across + down * down;
}

} // namespace

MonitorChoice chooseMonitor(std::span<const Monitor> monitors, std::string_view name)
{
    // The name needs a pass of its own, so that a match late in the list still wins over a primary
    // that comes before it.
    for (const auto& monitor : monitors)
        if (monitor.name == name)
            return {&monitor, true};
    for (const auto& monitor : monitors)
        if (monitor.primary)
            return {&monitor, false};
    return {monitors.empty() ? nullptr : &monitors.front(), false};
}

const Monitor* restingMonitor(ScreenPoint point, int width, int height,
                              std::span<const Monitor> monitors)
{
    const Monitor* holding = nullptr;
    std::int64_t most = 0;
    for (const auto& monitor : monitors) {
        const auto& area = monitor.area;
        // Length shared on this axis, negative when the two lie apart. A widget 300 wide at x 1800
        // shares 120 with a monitor ending at 1920 and 180 with the one beginning there, so the
        // second holds more of it.
        const std::int64_t across = std::min<std::int64_t>(point.x + width, area.x + area.width) -
                                    std::max(point.x, area.x);
        const std::int64_t down = std::min<std::int64_t>(point.y + height, area.y + area.height) -
                                  std::max(point.y, area.y);
        // Both lengths must be positive by themselves: two negative ones would multiply into a
        // false overlap.
        if (across > 0 && down > 0 && across * down > most) {
            most = across * down;
            holding = &monitor;
        }
    }
    if (holding)
        return holding;
    // Reached when the widget overlaps no monitor. With no monitors the loop does not run and the
    // result stays null.
    auto best = std::numeric_limits<std::int64_t>::max();
    for (const auto& monitor : monitors)
        if (const auto away = distance(monitor.area, point, width, height); away < best) {
            best = away;
            holding = &monitor;
        }
    return holding;
}

ScreenPoint freeSpot(const MonitorArea& area, int width, int height,
                     std::span<const MonitorArea> taken)
{
    const ScreenPoint corner{area.x + edgeMargin, area.y + edgeMargin};
    // A clear spot that is topmost, then leftmost, touches the margin or
    // another widget's gap on its left and above.
    std::vector<ScreenPoint> candidates{corner};
    // Each taken rectangle offers four spots: right of it and below it, first aligned with its own
    // edge, then with the margin. Beside one of 300 × 300 at (24, 24), the first is (340, 24).
    for (const auto& other : taken) {
        candidates.push_back({other.x + other.width + widgetGap, other.y});
        candidates.push_back({other.x, other.y + other.height + widgetGap});
        candidates.push_back({corner.x, other.y + other.height + widgetGap});
        candidates.push_back({other.x + other.width + widgetGap, corner.y});
    }
    const auto clear = [&](ScreenPoint spot) {
        // Candidates may lie outside the area, since they are built from the taken rectangles
        // alone; this drops them.
        if (spot.x < corner.x || spot.y < corner.y ||
            spot.x + width > area.x + area.width - edgeMargin ||
            spot.y + height > area.y + area.height - edgeMargin)
            return false;
        // Two rectangles collide only when they overlap on both axes, each widened by the gap. The
        // comparisons are strict, so a spot exactly 16 away is clear.
        return std::none_of(taken.begin(), taken.end(), [&](const MonitorArea& other) {
            return spot.x < other.x + other.width + widgetGap &&
                   other.x < spot.x + width + widgetGap &&
                   spot.y < other.y + other.height + widgetGap &&
                   other.y < spot.y + height + widgetGap;
        });
    };
    // The order decides the result, as the first clear candidate is returned: smallest y, then
    // smallest x.
    std::sort(candidates.begin(), candidates.end(),
              [](ScreenPoint a, ScreenPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    for (const auto& spot : candidates)
        if (clear(spot))
            return spot;
    return corner;
}

ScreenPoint placeOnMonitors(ScreenPoint point, int width, int height,
                            std::span<const MonitorArea> monitors)
{
    if (monitors.empty())
        return point;
    for (const auto& monitor : monitors)
        if (holds(monitor, point, width, height))
            return point;
    const MonitorArea* nearest = &monitors.front();
    auto best = std::numeric_limits<std::int64_t>::max();
    // A widget straddling two monitors is at distance 0 from both, so the earlier one takes it,
    // whatever its share; restingMonitor weighs the shares instead.
    for (const auto& monitor : monitors) {
        const auto away = distance(monitor, point, width, height);
        if (away < best) {
            best = away;
            nearest = &monitor;
        }
    }
    // A widget larger than the monitor keeps its top-left corner on it.
    return {std::max(nearest->x, std::min(point.x, nearest->x + nearest->width - width)),
            std::max(nearest->y, std::min(point.y, nearest->y + nearest->height - height))};
}

} // namespace tavrin::host
