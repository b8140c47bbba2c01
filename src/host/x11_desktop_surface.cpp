#include "host/x11_desktop_surface.hpp"

#include "host/rounded_outline.hpp"

#include <gtk/gtk.h>

namespace tavrin::host {

namespace {

// The window manager carries out a move and tells only where the window
// went: the move counts as ended once no new place came for this long.
constexpr guint moveSettleMilliseconds = 300;

class X11DesktopSurface final : public WidgetSurface {
public:
    X11DesktopSurface(GtkWindow* window, MoveHandler moved)
        : m_window(window)
        , m_moved(std::move(moved))
    {
        // Window managers keep a desktop window under the others, on every
        // workspace, out of the taskbar and of "show desktop"; the states say
        // the same to those that read only them.
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DESKTOP);
        gtk_window_set_keep_below(window, TRUE);
        gtk_window_stick(window);
        gtk_window_set_skip_taskbar_hint(window, TRUE);
        gtk_window_set_skip_pager_hint(window, TRUE);
        // A window that asked for the keyboard focus does not lose it to the
        // desktop type.
        gtk_window_set_accept_focus(window, TRUE);
        g_signal_connect(window, "configure-event", G_CALLBACK(&X11DesktopSurface::configured),
                         this);
        g_signal_connect(gtk_widget_get_screen(GTK_WIDGET(window)), "composited-changed",
                         G_CALLBACK(&X11DesktopSurface::compositingChanged), this);
    }

    ~X11DesktopSurface() override
    {
        if (m_settleTimer != 0)
            g_source_remove(m_settleTimer);
        g_signal_handlers_disconnect_by_data(m_window, this);
        g_signal_handlers_disconnect_by_data(gtk_widget_get_screen(GTK_WIDGET(m_window)), this);
    }

    const char* kind() const override { return "x11"; }

    void placeAt(ScreenPoint point) override { gtk_window_move(m_window, point.x, point.y); }

    std::optional<ScreenPoint> position() const override
    {
        ScreenPoint point;
        gtk_window_get_position(m_window, &point.x, &point.y);
        return point;
    }

    void beginMove(int button, double rootX, double rootY, unsigned time) override
    {
        m_moving = true;
        gtk_window_begin_move_drag(m_window, button, int(rootX), int(rootY), time);
        restartSettleTimer();
    }

    void pointerMoved(double, double) override {}
    void buttonReleased() override {}

    void outlineChanged(int width, int height, double radius) override
    {
        m_width = width;
        m_height = height;
        m_radius = radius;
        applyShape();
    }

private:
    void applyShape()
    {
        GtkWidget* widget = GTK_WIDGET(m_window);
        if (gdk_screen_is_composited(gtk_widget_get_screen(widget)) || m_width <= 0 ||
            m_height <= 0) {
            gtk_widget_shape_combine_region(widget, nullptr);
            gtk_widget_input_shape_combine_region(widget, nullptr);
            return;
        }
        cairo_region_t* region = roundedOutlineRegion(m_width, m_height, m_radius);
        gtk_widget_shape_combine_region(widget, region);
        gtk_widget_input_shape_combine_region(widget, region);
        cairo_region_destroy(region);
    }

    void restartSettleTimer()
    {
        if (m_settleTimer != 0)
            g_source_remove(m_settleTimer);
        m_settleTimer = g_timeout_add(moveSettleMilliseconds, &X11DesktopSurface::settled, this);
    }

    static gboolean configured(GtkWidget*, GdkEvent*, gpointer data)
    {
        auto* self = static_cast<X11DesktopSurface*>(data);
        if (self->m_moving)
            self->restartSettleTimer();
        return FALSE;
    }

    static gboolean settled(gpointer data)
    {
        auto* self = static_cast<X11DesktopSurface*>(data);
        self->m_settleTimer = 0;
        self->m_moving = false;
        if (auto point = self->position(); point && self->m_moved)
            self->m_moved(*point);
        return G_SOURCE_REMOVE;
    }

    static void compositingChanged(GdkScreen*, gpointer data)
    {
        static_cast<X11DesktopSurface*>(data)->applyShape();
    }

    GtkWindow* m_window;
    MoveHandler m_moved;
    bool m_moving = false;
    guint m_settleTimer = 0;
    int m_width = 0;
    int m_height = 0;
    double m_radius = 0;
};

} // namespace

std::unique_ptr<WidgetSurface> makeX11DesktopSurface(GtkWindow* window,
                                                     WidgetSurface::MoveHandler moved)
{
    return std::make_unique<X11DesktopSurface>(window, std::move(moved));
}

} // namespace tavrin::host
