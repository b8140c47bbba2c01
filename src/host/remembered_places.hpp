#pragma once

#include "core/widgetkit/widget_family.hpp"
#include "host/widget_surface.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrin::host {

struct PlacesDocument;

// What a widget started for one family on one container left behind: where it
// rested and the size it was changed to.
struct RememberedPlace {
    std::optional<ScreenPoint> point;
    std::optional<WidgetFamily> family;
    // The monitor `point` counts from; none: from the screen's corner (the
    // output's on Wayland).
    std::optional<std::string> monitor;
};

// Another widget of the same container where it rests, and its family (the
// one chosen in its menu, else the one it was started with).
struct NeighbourPlace {
    ScreenPoint point;
    std::optional<std::string> monitor;
    WidgetFamily family = WidgetFamily::systemSmall;
};

// The widgets' places, one file for all of them (places_document.hpp), kept by
// the family a widget was started with and its container's identity. Each
// change is a read-modify-write under a lock on the file's directory, so two
// widgets never lose each other's places; entries unused for 90 days go at the
// next write, never the widget's own. A file that cannot be read as ours is
// ignored with one warning line and replaced at the next write (one of a later
// version is left alone). Without a file, or in a directory another user
// owns, places are kept in memory for the life of the widget, said once.
class RememberedPlaces {
public:
    // "places.json" in $XDG_STATE_HOME/tavrin-widget, or ~/.local/state when
    // XDG_STATE_HOME is unset or not absolute; none without either.
    static std::optional<std::filesystem::path> defaultFile();

    RememberedPlaces(std::optional<std::filesystem::path> file, std::string container,
                     WidgetFamily started);
    ~RememberedPlaces();

    // Also marks the widget's own entry as used today.
    RememberedPlace load() const;
    // Each written atomically; a failure is one warning line.
    // `point` from the corner of `monitor`, or of the screen without one.
    void rememberPoint(ScreenPoint point, std::optional<std::string> monitor = std::nullopt) const;
    void rememberFamily(WidgetFamily family) const;
    // For a widget without a place: `choose` picks one from where the
    // container's other widgets rest, and it is written as this widget's
    // before the file's lock goes, so widgets started together each see the
    // places the others took.
    using PlaceChooser = std::function<RememberedPlace(const std::vector<NeighbourPlace>&)>;
    RememberedPlace claimPlace(const PlaceChooser& choose) const;

private:
    struct Memory;

    // Checks the file's directory once; false (said once) when places must
    // live in memory.
    bool fileIsUsable() const;
    void update(const PlaceChooser& changesFor, bool onlyWhenStale) const;
    std::vector<NeighbourPlace> neighboursIn(const PlacesDocument& document) const;

    std::optional<std::filesystem::path> m_file;
    std::string m_container;
    WidgetFamily m_started;
    std::unique_ptr<Memory> m_memory;
};

} // namespace tavrin::host
