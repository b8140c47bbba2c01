#include "host/layer_surface.hpp"

#include "host/application_id.hpp"

#include <gtk-layer-shell.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tavrin::host {

namespace {

// Compositors of the protocol's version 3, as KWin 5.27, know no keyboard on
// demand, and restack a surface by its layer only when it is mapped or
// activated: a surface sent back below after the keyboard left stays above.
constexpr guint onDemandVersion = 4;

bool speaksVersionThreeOrOlder()
{
    return gtk_layer_get_protocol_version() < onDemandVersion;
}

// Asking for it where it is unknown only draws a warning; none is what it gets.
GtkLayerShellKeyboardMode keyboardOnDemand()
{
    return speaksVersionThreeOrOlder() ? GTK_LAYER_SHELL_KEYBOARD_MODE_NONE
                                       : GTK_LAYER_SHELL_KEYBOARD_MODE_ON_DEMAND;
}

class LayerSurface final : public WidgetSurface {
public:
    LayerSurface(GtkWindow* window, MoveHandler moved)
        : m_window(window)
        , m_moved(std::move(moved))
    {
        gtk_layer_init_for_window(window);
        // Compositors match their rules for layer surfaces by it.
        gtk_layer_set_namespace(window, applicationId());
        gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_BOTTOM);
        gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_TOP, TRUE);
        gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_LEFT, TRUE);
        gtk_layer_set_exclusive_zone(window, 0);
        gtk_layer_set_keyboard_mode(window, keyboardOnDemand());
        g_signal_connect(window, "focus-in-event", G_CALLBACK(&LayerSurface::keyboardArrived),
                         this);
        // Before the window's own handler, which closes the widget.
        g_signal_connect(window, "delete-event", G_CALLBACK(&LayerSurface::takenAway), this);
    }

    ~LayerSurface() override
    {
        g_signal_handlers_disconnect_by_data(m_window, this);
        if (m_reshow != 0)
            g_source_remove(m_reshow);
    }

    const char* kind() const override { return "layer-shell"; }

    void setForward(bool forward) override
    {
        const auto layer = forward ? GTK_LAYER_SHELL_LAYER_TOP : GTK_LAYER_SHELL_LAYER_BOTTOM;
        const bool moved = gtk_layer_get_layer(m_window) != layer;
        gtk_layer_set_layer(m_window, layer);
        if (!forward)
            gtk_layer_set_keyboard_mode(m_window, keyboardOnDemand());
        if (moved && speaksVersionThreeOrOlder() && gtk_widget_get_mapped(GTK_WIDGET(m_window)))
            mapAgainSoon(false);
    }

    // Compositors hand the keyboard to a layer surface only on a click,
    // unless it asks for all of it: it does so until the keyboard arrives,
    // then lets it go on demand again, so that a click elsewhere takes it.
    void takeKeyboard() override
    {
        gtk_layer_set_keyboard_mode(m_window, GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE);
    }

    void placeAt(ScreenPoint point) override
    {
        gtk_layer_set_margin(m_window, GTK_LAYER_SHELL_EDGE_LEFT, std::max(0, point.x));
        gtk_layer_set_margin(m_window, GTK_LAYER_SHELL_EDGE_TOP, std::max(0, point.y));
    }

    void showOn(GdkMonitor* monitor) override { gtk_layer_set_monitor(m_window, monitor); }
    GdkMonitor* shownOn() const override { return gtk_layer_get_monitor(m_window); }

    std::optional<ScreenPoint> position() const override
    {
        return ScreenPoint{gtk_layer_get_margin(m_window, GTK_LAYER_SHELL_EDGE_LEFT),
                           gtk_layer_get_margin(m_window, GTK_LAYER_SHELL_EDGE_TOP)};
    }

    void beginMove(int, double, double, unsigned) override
    {
        m_moving = true;
        m_grabbed.reset();
        m_start = *position();
    }

    // Most compositors give the pointer's place in the surface where it is
    // now, so the press point comes back under the pointer as the margins
    // follow it; sway keeps giving it in the surface's place at the press.
    void pointerMoved(double x, double y, double, double) override
    {
        if (!m_moving)
            return;
        if (!m_grabbed) {
            m_grabbed = {x, y};
            return;
        }
        const int dx = int(std::lround(x - m_grabbed->first));
        const int dy = int(std::lround(y - m_grabbed->second));
        if (m_pressFrameKept) {
            placeAt({m_start.x + dx, m_start.y + dy});
            return;
        }
        const auto here = *position();
        placeAt({here.x + dx, here.y + dy});
    }

    void buttonReleased() override
    {
        if (!m_moving)
            return;
        m_moving = false;
        if (m_moved)
            m_moved(*position());
    }

    void outlineChanged(int, int, double) override {}

private:
    static gboolean keyboardArrived(GtkWidget*, GdkEventFocus*, gpointer data)
    {
        auto* self = static_cast<LayerSurface*>(data);
        gtk_layer_set_keyboard_mode(self->m_window, keyboardOnDemand());
        return FALSE;
    }

    // Nothing but the compositor asks a layer surface to close, and it does
    // so when the surface's output goes away: the widget stays, shown again
    // where the compositor puts it until the host places it.
    static gboolean takenAway(GtkWidget*, GdkEvent*, gpointer data)
    {
        static_cast<LayerSurface*>(data)->mapAgainSoon(true);
        return TRUE;
    }

    // Not from within the event that asked: unmapping sends events of its own.
    void mapAgainSoon(bool forgetMonitor)
    {
        m_forgetMonitor = m_forgetMonitor || forgetMonitor;
        if (m_reshow != 0)
            return;
        m_reshow = g_idle_add(
            [](gpointer surface) -> gboolean {
                auto* owner = static_cast<LayerSurface*>(surface);
                owner->m_reshow = 0;
                if (std::exchange(owner->m_forgetMonitor, false))
                    gtk_layer_set_monitor(owner->m_window, nullptr);
                GtkWidget* widget = GTK_WIDGET(owner->m_window);
                gtk_widget_hide(widget);
                gtk_widget_show(widget);
                return G_SOURCE_REMOVE;
            },
            this);
    }

    GtkWindow* m_window;
    guint m_reshow = 0;
    bool m_forgetMonitor = false;
    MoveHandler m_moved;
    bool m_moving = false;
    std::optional<std::pair<double, double>> m_grabbed;
    ScreenPoint m_start;
    const bool m_pressFrameKept = std::getenv("SWAYSOCK") != nullptr;
};

} // namespace

std::unique_ptr<WidgetSurface> makeLayerSurface(GtkWindow* window, WidgetSurface::MoveHandler moved)
{
    return std::make_unique<LayerSurface>(window, std::move(moved));
}

} // namespace tavrin::host
