#pragma once

#include <functional>
#include <memory>
#include <optional>

typedef struct _GtkWindow GtkWindow;
typedef struct _GdkMonitor GdkMonitor;

namespace tavrin::host {

// A place on the desktop in logical pixels: from the top-left of the screen
// on X11, of the output on Wayland.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// How the widget's window sits on the desktop. Which kind is chosen once, when
// the window is made (`makeWidgetSurface`): a layer surface on the bottom layer
// where the compositor offers the layer-shell protocol, a window kept below
// the others on X11, a plain undecorated window elsewhere.
class WidgetSurface {
public:
    using MoveHandler = std::function<void(ScreenPoint)>;

    virtual ~WidgetSurface() = default;

    // "layer-shell", "x11" or "plain", for the messages that say which one runs.
    virtual const char* kind() const = 0;
    // Before the window is shown.
    virtual void placeAt(ScreenPoint point) = 0;
    // Where a place counts from the corner of the monitor the surface is on
    // (Wayland's layer surfaces), the monitor to be on; elsewhere the place
    // itself says the monitor.
    virtual void showOn(GdkMonitor*) {}
    // The monitor it was put on with `showOn`; null when the desktop chose.
    virtual GdkMonitor* shownOn() const { return nullptr; }
    // None where the desktop does not tell a window where it is.
    virtual std::optional<ScreenPoint> position() const = 0;
    // The primary button went down at `rootX`, `rootY` and has since moved
    // past the drag threshold.
    virtual void beginMove(int button, double rootX, double rootY, unsigned time) = 0;
    // Where the pointer is now, in the window's own coordinates and the
    // screen's.
    virtual void pointerMoved(double x, double y, double rootX, double rootY) = 0;
    virtual void buttonReleased() = 0;
    // The window's outline: `width` × `height` logical pixels with corners of
    // `radius`.
    virtual void outlineChanged(int width, int height, double radius) = 0;
    // Above the other windows while it has the keyboard, which a user asked
    // to bring it; back below them once the keyboard leaves.
    virtual void setForward(bool forward) = 0;
    // Asks for the keyboard for a window that was brought forward, where
    // presenting the window is not enough.
    virtual void takeKeyboard() = 0;
};

// Decided by what the display offers. `moved` hears where the widget rests
// after the user moved it.
std::unique_ptr<WidgetSurface> makeWidgetSurface(GtkWindow* window,
                                                 WidgetSurface::MoveHandler moved);

} // namespace tavrin::host
