/*
 * Watches the X11 root window through a GDK filter and raises its own window when a desktop-type
 * window of another class lies above it. Each relevant event leads to a fresh reading of the
 * stacking order, from the window manager's list or from the server's own tree; no order is kept
 * between events. Checks can be switched off, and switching them on again makes one at once. The
 * window and the class name are borrowed, so both must outlive the object.
 */
#include "host/desktop_window_stacking.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <cstring>
#include <vector>

namespace tavrin::host {

namespace {

constexpr const char* stackingListName = "_NET_CLIENT_LIST_STACKING";

// Bounds what is read from a property another program wrote.
constexpr long maximumStackedWindows = 65536;

// A property of 32-bit items of `type` (windows, atoms), at most `limit`
// of them: another program wrote it.
std::vector<unsigned long> longItems(Display* display, Window window, Atom property, Atom type,
                                     long limit)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // The length counts 32-bit units, so `limit` is a number of items. A property of another type
    // still returns Success but with no items, which is why the actual type and format are checked
    // too.
    if (XGetWindowProperty(display, window, property, 0, limit, False, type, &actualType, &format,
                           &count, &remaining, &data) == Success &&
        actualType == type && format == 32 && data) {
        // Xlib hands out format 32 items as C longs, eight bytes each on 64-bit Linux, so reading
        // them as 32-bit integers would go wrong.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// Bottom to top, as the server stacks them; without a window manager these
// are the programs' own windows.
std::vector<Window> rootChildren(Display* display, Window root)
{
    Window rootReturn = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> windows;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) && children) {
        for (unsigned int index = 0; index < count; ++index) {
            XWindowAttributes attributes;
            // The call fails for a window destroyed since the tree was read. Unmapped windows
            // cover nothing, and override-redirect ones, such as menus, are left out.
            if (XGetWindowAttributes(display, children[index], &attributes) &&
                attributes.map_state == IsViewable && !attributes.override_redirect)
                windows.push_back(children[index]);
        }
    }
    if (children)
        XFree(children);
    return windows;
}

bool isDesktopType(Display* display, Window window)
{
    // Reads one item only, the type the window prefers most; a window naming the desktop type
    // second does not count.
    const auto types =
        longItems(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 1);
    return types.size() == 1 &&
           types.front() == XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
}

bool hasClass(Display* display, Window window, const char* windowClass)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return false;
    // Only the class is compared, not the instance name. Xlib allocates the two strings
    // separately, so each is freed by itself.
    const bool same = hint.res_class && std::strcmp(hint.res_class, windowClass) == 0;
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return same;
}

} // namespace

DesktopWindowStacking::DesktopWindowStacking(GtkWindow* window, const char* windowClass)
    : m_window(window)
    , m_windowClass(windowClass)
    , m_root(gdk_screen_get_root_window(gtk_widget_get_screen(GTK_WIDGET(window))))
{
    // Property changes announce a new stacking list; substructure events announce children mapped
    // or restacked. Both are added to the root's mask, as either may be needed.
    gdk_window_set_events(m_root, GdkEventMask(gdk_window_get_events(m_root) |
                                               GDK_PROPERTY_CHANGE_MASK | GDK_SUBSTRUCTURE_MASK));
    gdk_window_add_filter(m_root, &DesktopWindowStacking::rootEvent, this);
}

DesktopWindowStacking::~DesktopWindowStacking()
{
    // Removal needs the same function and data pair as the constructor gave.
    gdk_window_remove_filter(m_root, &DesktopWindowStacking::rootEvent, this);
}

void DesktopWindowStacking::setActive(bool active)
{
    m_active = active;
    // Events that came while inactive were dropped in `restack`, so the order has to be read now.
    if (active)
        restack();
}

// Asks `managed` at every event, so a window manager that starts or ends meanwhile switches the
// source of the order. The event is passed on, which lets other filters on the root see it.
GdkFilterReturn DesktopWindowStacking::rootEvent(GdkXEvent* xevent, GdkEvent*, gpointer data)
{
    auto* self = static_cast<DesktopWindowStacking*>(data);
    const auto* event = static_cast<const XEvent*>(xevent);
    Display* display = event->xany.display;
    // A window manager's list says all; without one, windows mapped or
    // restacked are what may cover the widget.
    const bool relevant =
        self->managed() ? event->type == PropertyNotify &&
                              event->xproperty.atom == XInternAtom(display, stackingListName, False)
                        : event->type == MapNotify || event->type == ConfigureNotify;
    if (relevant)
        self->restack();
    return GDK_FILTER_CONTINUE;
}

bool DesktopWindowStacking::managed() const
{
    return gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(m_root),
                                               gdk_atom_intern_static_string(stackingListName));
}

void DesktopWindowStacking::restack()
{
    GdkWindow* own = gtk_widget_get_window(GTK_WIDGET(m_window));
    // The GDK window is null until the widget is realised, and an unmapped window has no place to
    // defend.
    if (!m_active || !own || !gtk_widget_get_mapped(GTK_WIDGET(m_window)))
        return;
    GdkDisplay* gdkDisplay = gdk_window_get_display(own);
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    const Window root = GDK_WINDOW_XID(m_root);
    const Window ownWindow = GDK_WINDOW_XID(own);
    // Windows may go away while they are read.
    gdk_x11_display_error_trap_push(gdkDisplay);
    const std::vector<Window> stacked =
        managed() ? longItems(display, root, XInternAtom(display, stackingListName, False),
                              XA_WINDOW, maximumStackedWindows)
                  : rootChildren(display, root);
    // Walks from bottom to top. With icons, own, panel, other icons, the first icons are passed
    // before `above` is set, the panel is not of the desktop type, and the last entry sets
    // `covered`. If the own window is not listed, nothing is raised.
    bool above = false;
    bool covered = false;
    for (Window window : stacked) {
        if (window == ownWindow)
            above = true;
        else if (above && isDesktopType(display, window) &&
                 !hasClass(display, window, m_windowClass)) {
            covered = true;
            break;
        }
    }
    // Errors from windows that vanished are dropped here; their failed reads count as not being
    // desktop windows.
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    // Raising causes events that lead back here, but once the own window is on top nothing covers
    // it and the cycle ends.
    if (covered)
        gdk_window_raise(own);
}

} // namespace tavrin::host
