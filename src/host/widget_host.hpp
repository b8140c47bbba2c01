#pragma once

#include "core/foundation/color.hpp"
#include "core/foundation/file_manager.hpp"
#include "core/widgetkit/widget_family.hpp"
#include "face/widget/tavrin_widget.hpp"
#include "host/widget_surface.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin::host {

struct WidgetHostOptions {
    WidgetFamily family = WidgetFamily::systemSmall;
    // None: follow the desktop's preference.
    std::optional<Appearance> appearance;
    // Logical pixels per point, before the monitor's own scale.
    double zoom = 1;
    FileManager fileManager = FileManager::defaultManager();
    // Also reload when the container's files change.
    bool watchContainer = true;
    // Print the time from each click to its repainted frame on stdout.
    bool traceLatency = false;
    // Where to put the widget instead of its remembered place: from the
    // corner of `output` when there is one.
    std::optional<ScreenPoint> position;
    // The monitor to show the widget on, by the desktop's name for it.
    std::optional<std::string> output;
    // Bring the widget forward with the keyboard on its first control, the
    // running one when it is shown already.
    bool takeKeyboardFocus = false;
    // Where the places and sizes of the widgets are remembered.
    std::optional<std::filesystem::path> placesFile;
};

// Runs the configured widget on the desktop, its provider reading the
// options' container, until the window is closed or the process is told to
// stop; then waits for the presses still being parked. When the same family
// already shows the same container, asks that widget to show itself (or take
// the keyboard) and returns at once. Needs GTK to be initialised. Returns the exit status.
int runWidgetHost(const TavrinWidgetConfiguration& configuration, const WidgetHostOptions& options);

} // namespace tavrin::host
