#pragma once

#include "core/foundation/color.hpp"
#include "host/control_buttons.hpp"
#include "host/widget_surface.hpp"
#include "toolkit/layout/layout.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace tavrin::host {

// The widget on the desktop: an undecorated window of the widget's size with
// rounded corners, painted by the widget's own painter, on the surface the
// display offers (`WidgetSurface`). A click is hit-tested on what is drawn: on
// a control it runs the control's action, anywhere else it opens the widget
// URL. Dragging moves the widget; a right click, the Menu key or Shift+F10
// asks for the menu; Ctrl+W or Ctrl+Q closes it.
class WidgetWindow {
public:
    struct Handlers {
        std::function<void(const ButtonAction&)> press;
        std::function<void(const std::string& url)> open;
        std::function<void()> closed;
        // After the first frame of a newly shown layout has been painted,
        // with how long its painting took.
        std::function<void(std::int64_t paintMicroseconds)> painted;
        // `trigger` is the pointer press, or null from the keyboard.
        std::function<void(const GdkEvent* trigger)> menu;
        // Where the widget rests after the user moved it.
        WidgetSurface::MoveHandler moved;
    };

    // `size` in points; `zoom` logical pixels per point. The monitor's own
    // scale comes on top and is painted at full resolution.
    WidgetWindow(ui::Size size, double zoom, const std::string& title, Appearance appearance,
                 Handlers handlers);
    ~WidgetWindow();
    WidgetWindow(const WidgetWindow&) = delete;
    WidgetWindow& operator=(const WidgetWindow&) = delete;

    // Before `present`; `monitor` where the surface is shown on one
    // (`WidgetSurface::showOn`).
    void placeAt(ScreenPoint point, GdkMonitor* monitor = nullptr);
    std::optional<ScreenPoint> position() const;
    const WidgetSurface& surface() const;
    GtkWidget* widget() const;
    // The control with the keyboard focus, where a menu from the keyboard
    // opens; null when none has it.
    GtkWidget* focusedControl() const;

    void present();
    // Above the other windows for a moment, without the keyboard, so that a
    // user who started it again sees where it is.
    void showBriefly();
    // Brought forward with the keyboard on its first control (or the one
    // that had it) and the focus ring shown, as a shortcut asks; `startupId`
    // is the launch's startup or activation id, or empty.
    void takeKeyboardFocus(const std::string& startupId);
    void show(ui::LayoutResult layout, const std::vector<ScreenReading>& readings);
    void setAppearance(Appearance appearance);
    void resize(ui::Size size, const std::string& title);

private:
    struct Widgets;
    std::unique_ptr<Widgets> m_widgets;
};

// The radius of the window's corners in points (our choice: the platform's
// desktop widgets look the same at every size).
inline constexpr double widgetCornerRadius = 22;

} // namespace tavrin::host
