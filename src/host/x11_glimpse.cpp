/*
 * Paints the widget a second time, in a popup window of its own. The first `show` that finds the
 * widget realized creates the popup; later calls move, resize and reshape it, and `hide` or a
 * press unmaps it until the destructor destroys it. The draw handler keeps a bare pointer to the
 * widget, so the widget has to outlive the popup.
 */
#include "host/x11_glimpse.hpp"

#include <gtk/gtk.h>

namespace tavrin::host {

namespace {

gboolean drawWidget(GtkWidget*, cairo_t* context, gpointer widget)
{
    gtk_widget_draw(GTK_WIDGET(widget), context);
    return TRUE;
}

gboolean pressed(GtkWidget* copy, GdkEvent*, gpointer)
{
    gtk_widget_hide(copy);
    return TRUE;
}

} // namespace

X11Glimpse::X11Glimpse(GtkWindow* widget)
    : m_widget(widget)
{
}

X11Glimpse::~X11Glimpse()
{
    if (m_copy)
        gtk_widget_destroy(m_copy);
}

void X11Glimpse::show(cairo_region_t* shape)
{
    GtkWidget* widget = GTK_WIDGET(m_widget);
    if (!gtk_widget_get_realized(widget))
        return;
    if (!m_copy) {
        m_copy = gtk_window_new(GTK_WINDOW_POPUP);
        // Untitled, GDK would name it after the program, like the widget.
        gtk_window_set_title(GTK_WINDOW(m_copy), "");
        gtk_widget_set_app_paintable(m_copy, TRUE);
        // GTK wants the visual set before the window is realized, hence here and not at each show.
        if (GdkVisual* visual = gtk_widget_get_visual(widget))
            gtk_widget_set_visual(m_copy, visual);
        gtk_widget_add_events(m_copy, GDK_BUTTON_PRESS_MASK);
        g_signal_connect(m_copy, "draw", G_CALLBACK(&drawWidget), widget);
        g_signal_connect(m_copy, "button-press-event", G_CALLBACK(&pressed), nullptr);
    }
    int x = 0;
    int y = 0;
    gtk_window_get_position(m_widget, &x, &y);
    gtk_window_move(GTK_WINDOW(m_copy), x, y);
    gtk_window_resize(GTK_WINDOW(m_copy), gtk_widget_get_allocated_width(widget),
                      gtk_widget_get_allocated_height(widget));
    // A null region removes the shape left by an earlier call.
    gtk_widget_shape_combine_region(m_copy, shape);
    gtk_widget_input_shape_combine_region(m_copy, shape);
    gtk_widget_show(m_copy);
    gtk_widget_queue_draw(m_copy);
}

void X11Glimpse::hide()
{
    if (m_copy)
        gtk_widget_hide(m_copy);
}

} // namespace tavrin::host
