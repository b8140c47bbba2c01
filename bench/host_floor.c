/* The floor the desktop host's memory is held to: a bare GTK 3 window of the
 * widget's size with one drawing area painted a plain colour and one line of
 * text set with Pango (the least a widget that shows words must load: the
 * fonts, fontconfig's configuration and a shaper), on the same
 * display server and set up as the host is: a layer surface where the
 * compositor offers layer shell, GDK's GL turned off (the host draws with
 * Cairo alone, so a floor that loads the GL drivers would flatter it) and a
 * visual with alpha for the rounded corners. Usage: tavrin_host_floor WIDTH HEIGHT. */

#include <gtk-layer-shell.h>
#include <gtk/gtk.h>
#include <stdlib.h>

static gboolean draw(GtkWidget* area, cairo_t* context, gpointer data)
{
    (void)data;
    cairo_set_source_rgb(context, 0.95, 0.95, 0.95);
    cairo_paint(context);
    PangoLayout* layout = gtk_widget_create_pango_layout(area, "3 of 5 done");
    PangoFontDescription* font = pango_font_description_from_string("Inter Semi-Bold 15px");
    pango_layout_set_font_description(layout, font);
    cairo_set_source_rgb(context, 0.1, 0.1, 0.1);
    cairo_move_to(context, 16, 16);
    pango_cairo_show_layout(context, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    return TRUE;
}

int main(int argc, char** argv)
{
    g_setenv("GDK_GL", "disable", TRUE);
    if (argc != 3 || !gtk_init_check(NULL, NULL))
        return 2;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window));
    if (visual)
        gtk_widget_set_visual(window, visual);
    gtk_window_set_title(GTK_WINDOW(window), "Tavrin floor");
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    if (gtk_layer_is_supported())
        gtk_layer_init_for_window(GTK_WINDOW(window));
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, atoi(argv[1]), atoi(argv[2]));
    g_signal_connect(area, "draw", G_CALLBACK(draw), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
