#pragma once

#include "core/widgetkit/widget_family.hpp"
#include "host/widget_surface.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin::host {

// What a widget started for one family on one container left behind: where it
// rested and the size it was changed to.
struct RememberedPlace {
    std::optional<ScreenPoint> point;
    std::optional<WidgetFamily> family;
};

// The widgets' places, one JSON file for all of them, kept by the family a
// widget was started with and its container. A file that cannot be read as
// ours is ignored with one warning line and replaced at the next write.
class RememberedPlaces {
public:
    // "places.json" in $XDG_STATE_HOME/tavrin-widget, or ~/.local/state when
    // XDG_STATE_HOME is unset or not absolute.
    static std::filesystem::path defaultFile();

    RememberedPlaces(std::filesystem::path file, std::string container, WidgetFamily started);

    RememberedPlace load() const;
    // Each written atomically; a failure is one warning line.
    void rememberPoint(ScreenPoint point) const;
    void rememberFamily(WidgetFamily family) const;

private:
    void update(const RememberedPlace& changes) const;

    std::filesystem::path m_file;
    std::string m_container;
    WidgetFamily m_started;
};

} // namespace tavrin::host
