#pragma once

#include <gtk/gtk.h>

namespace tavrin::host {

// Keeps an X11 desktop-type window above the other desktop-type windows (a
// file manager's desktop icons), which window managers stack in one layer
// and raise on a click or on "show desktop". It listens to the stacking list
// the window manager publishes, or without one to the root window's
// children, and raises the window when another program's desktop window
// lies above it. Windows of the same class, other widgets of ours, are left
// where they are, so two widgets never take turns.
class DesktopWindowStacking {
public:
    DesktopWindowStacking(GtkWindow* window, const char* windowClass);
    ~DesktopWindowStacking();
    DesktopWindowStacking(const DesktopWindowStacking&) = delete;
    DesktopWindowStacking& operator=(const DesktopWindowStacking&) = delete;

    // Off while the window is brought forward above every window.
    void setActive(bool active);

private:
    static GdkFilterReturn rootEvent(GdkXEvent* event, GdkEvent*, gpointer data);
    bool managed() const;
    void restack();

    GtkWindow* m_window;
    const char* m_windowClass;
    GdkWindow* m_root;
    bool m_active = true;
};

} // namespace tavrin::host
