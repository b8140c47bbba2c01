#include "host/monitor_placement.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavrin::host {

namespace {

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
    return across * across + down * down;
}

} // namespace

MonitorChoice chooseMonitor(std::span<const Monitor> monitors, std::string_view name)
{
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
        const std::int64_t across = std::min<std::int64_t>(point.x + width, area.x + area.width) -
                                    std::max(point.x, area.x);
        const std::int64_t down = std::min<std::int64_t>(point.y + height, area.y + area.height) -
                                  std::max(point.y, area.y);
        if (across > 0 && down > 0 && across * down > most) {
            most = across * down;
            holding = &monitor;
        }
    }
    if (holding)
        return holding;
    auto best = std::numeric_limits<std::int64_t>::max();
    for (const auto& monitor : monitors)
        if (const auto away = distance(monitor.area, point, width, height); away < best) {
            best = away;
            holding = &monitor;
        }
    return holding;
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
