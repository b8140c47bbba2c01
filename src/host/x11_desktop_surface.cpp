#include "host/x11_desktop_surface.hpp"

#include "host/application_id.hpp"
#include "host/desktop_window_stacking.hpp"
#include "host/rounded_outline.hpp"
#include "host/x11_glimpse.hpp"

#include <gtk/gtk.h>

#include <cmath>

namespace tavrin::host {

namespace {

class X11DesktopSurface final : public WidgetSurface {
public:
    X11DesktopSurface(GtkWindow* window, MoveHandler moved)
        : m_window(window)
        , m_moved(std::move(moved))
    {
        setKind(false);
        gtk_window_stick(window);
        gtk_window_set_skip_taskbar_hint(window, TRUE);
        gtk_window_set_skip_pager_hint(window, TRUE);
        g_signal_connect(gtk_widget_get_screen(GTK_WIDGET(window)), "composited-changed",
                         G_CALLBACK(&X11DesktopSurface::compositingChanged), this);
    }

    ~X11DesktopSurface() override
    {
        g_signal_handlers_disconnect_by_data(gtk_widget_get_screen(GTK_WIDGET(m_window)), this);
    }

    const char* kind() const override { return "x11"; }

    // Window managers read a window's type only when it is mapped, and keep
    // a desktop window under every other whatever it asks: to take the
    // keyboard it is mapped again as a dock kept above, and back as it was
    // once the keyboard leaves. Without the keyboard only a glimpse of it
    // comes above: mapping it again after a drag lost the window now and then
    // on a busy machine.
    void setForward(bool forward) override
    {
        if (!forward) {
            m_glimpse.hide();
            remap(false);
            return;
        }
        if (m_forward)
            return;
        cairo_region_t* shape = outline();
        m_glimpse.show(shape);
        if (shape)
            cairo_region_destroy(shape);
    }

    void takeKeyboard() override
    {
        m_glimpse.hide();
        remap(true);
    }

    void placeAt(ScreenPoint point) override { gtk_window_move(m_window, point.x, point.y); }

    std::optional<ScreenPoint> position() const override
    {
        ScreenPoint point;
        gtk_window_get_position(m_window, &point.x, &point.y);
        return point;
    }

    // Window managers will not move a desktop window (openbox refuses), but
    // they honour the window's own requests: it follows the pointer itself.
    void beginMove(int, double rootX, double rootY, unsigned) override
    {
        m_moving = true;
        m_pointerStart = {int(std::lround(rootX)), int(std::lround(rootY))};
        m_windowStart = *position();
    }

    void pointerMoved(double, double, double rootX, double rootY) override
    {
        if (!m_moving)
            return;
        gtk_window_move(m_window, m_windowStart.x + int(std::lround(rootX)) - m_pointerStart.x,
                        m_windowStart.y + int(std::lround(rootY)) - m_pointerStart.y);
    }

    void buttonReleased() override
    {
        if (!m_moving)
            return;
        m_moving = false;
        if (m_moved)
            m_moved(*position());
    }

    void outlineChanged(int width, int height, double radius) override
    {
        m_width = width;
        m_height = height;
        m_radius = radius;
        applyShape();
    }

private:
    void remap(bool forward)
    {
        if (forward == m_forward || m_remapping)
            return;
        m_forward = forward;
        m_remapping = true;
        GtkWidget* widget = GTK_WIDGET(m_window);
        const bool shown = gtk_widget_get_visible(widget);
        const auto place = position();
        if (shown)
            gtk_widget_hide(widget);
        setKind(forward);
        gtk_window_set_focus_on_map(m_window, FALSE);
        placeAt(*place);
        if (shown)
            gtk_widget_show(widget);
        gtk_window_set_focus_on_map(m_window, TRUE);
        m_stacking.setActive(!forward);
        m_remapping = false;
    }

    // Window managers keep a desktop window under the others, on every
    // workspace, out of the taskbar and of "show desktop"; the states say
    // the same to those that read only them.
    void setKind(bool forward)
    {
        gtk_window_set_type_hint(m_window, forward ? GDK_WINDOW_TYPE_HINT_DOCK
                                                   : GDK_WINDOW_TYPE_HINT_DESKTOP);
        gtk_window_set_keep_below(m_window, !forward);
        gtk_window_set_keep_above(m_window, forward);
    }

    // The rounded outline without a compositing manager; none with one.
    cairo_region_t* outline() const
    {
        if (gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(m_window))) || m_width <= 0 ||
            m_height <= 0)
            return nullptr;
        return roundedOutlineRegion(m_width, m_height, m_radius);
    }

    void applyShape()
    {
        GtkWidget* widget = GTK_WIDGET(m_window);
        cairo_region_t* region = outline();
        gtk_widget_shape_combine_region(widget, region);
        gtk_widget_input_shape_combine_region(widget, region);
        if (region)
            cairo_region_destroy(region);
    }

    static void compositingChanged(GdkScreen*, gpointer data)
    {
        static_cast<X11DesktopSurface*>(data)->applyShape();
    }

    GtkWindow* m_window;
    MoveHandler m_moved;
    DesktopWindowStacking m_stacking{m_window, applicationId()};
    X11Glimpse m_glimpse{m_window};
    bool m_forward = false;
    bool m_remapping = false;
    bool m_moving = false;
    ScreenPoint m_pointerStart;
    ScreenPoint m_windowStart;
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
