#pragma once

#include <functional>
#include <mutex>
#include <string_view>

namespace tavrin {

// The program's way to ask the host for fresh timelines. Whatever host runs
// attaches a sink; without one a request has nobody to reach and is dropped.
class WidgetCenter {
public:
    using ReloadSink = std::function<void(std::string_view kind)>;

    // The process's own centre, created on first use.
    static WidgetCenter& shared();

    // Asks the host to request new timelines of the widgets of `kind`.
    void reloadTimelines(std::string_view ofKind) const;

    // Attaches the host; an empty sink detaches it. Safe while reloads run.
    void setReloadSink(ReloadSink sink);

private:
    mutable std::mutex m_mutex;
    ReloadSink m_sink;
};

} // namespace tavrin
