/*
 * Picks the surface for a window by what its display offers, trying X11, then Wayland's layer
 * shell, then a shell's token, and settling for a plain window when none of them applies.
 */
#include "host/widget_surface.hpp"

#include "host/layer_surface.hpp"
#include "host/plain_surface.hpp"
#include "host/shell_extension.hpp"
#include "host/shell_surface.hpp"
#include "host/x11_desktop_surface.hpp"

#include <gtk-layer-shell.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace tavrin::host {

std::unique_ptr<WidgetSurface> makeWidgetSurface(GtkWindow* window,
                                                 WidgetSurface::MoveHandler moved)
{
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(display))
        return makeX11DesktopSurface(window, std::move(moved));
#endif
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_DISPLAY(display) && gtk_layer_is_supported())
        return makeLayerSurface(window, std::move(moved));
#endif
    (void)display;
    // A Wayland display without layer-shell support falls through to here.
    if (auto token = shellToken(); !token.empty())
        return makeShellSurface(window, std::move(moved), std::move(token));
    // `moved` is not handed on, so a plain window reports no moves.
    return makePlainSurface(window);
}

} // namespace tavrin::host
