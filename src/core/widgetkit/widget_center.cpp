#include "core/widgetkit/widget_center.hpp"

#include <utility>

namespace tavrin {

WidgetCenter& WidgetCenter::shared()
{
    static WidgetCenter center;
    return center;
}

void WidgetCenter::reloadTimelines(std::string_view ofKind) const
{
    // The sink runs unlocked so that it may itself attach or detach a host.
    ReloadSink sink;
    {
        std::lock_guard lock(m_mutex);
        sink = m_sink;
    }
    if (sink)
        sink(ofKind);
}

void WidgetCenter::setReloadSink(ReloadSink sink)
{
    std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

} // namespace tavrin
