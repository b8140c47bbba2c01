#include "host/widget_window.hpp"

#include "platform/ui/export/render.hpp"
#include "platform/ui/hit_testing/hit_test.hpp"
#include "platform/ui/paint/shape_path.hpp"
#include "platform/ui/views/shape.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace tavrin::host {

namespace {

// The window shows only what the painter draws, and the control buttons show
// nothing but the focus ring the keyboard needs.
constexpr const char* styleSheet = R"css(
window.tavrin-widget { background: none; box-shadow: none; }
button.tavrin-control {
  background: none; border: none; box-shadow: none; padding: 0; margin: 0;
  min-width: 0; min-height: 0; border-radius: 6px; outline-offset: 0;
}
button.tavrin-control:focus-visible { outline: 2px solid alpha(#3584e4, 0.8); }
)css";

void installStyleSheet()
{
    static const bool installed = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, styleSheet, -1);
        gtk_style_context_add_provider_for_display(gdk_display_get_default(),
                                                   GTK_STYLE_PROVIDER(provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(provider);
        return true;
    }();
    (void)installed;
}

} // namespace

struct WidgetWindow::Widgets {
    ui::Size size;
    double zoom = 1;
    Appearance appearance = Appearance::light;
    Handlers handlers;
    std::optional<ui::LayoutResult> layout;
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    GtkGesture* click = nullptr;
    std::unique_ptr<ControlButtons> buttons;
    // Counts the layouts shown, to tell when the newest has reached the screen.
    unsigned long shownGeneration = 0;
    unsigned long drawnGeneration = 0;
    unsigned long reportedGeneration = 0;
    GdkFrameClock* frameClock = nullptr;
    bool moving = false;

    // Rasterised by the toolkit at the monitor's full resolution, exactly as
    // `render` draws at that scale, then handed to GTK at its device scale.
    static void draw(GtkDrawingArea* area, cairo_t* context, int, int, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        self->drawnGeneration = self->shownGeneration;
        if (!self->layout)
            return;
        const int monitorScale = std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(area)));
        auto image = std::make_unique<ui::RasterImage>(
            ui::rasterize(*self->layout, self->appearance, self->zoom * monitorScale));
        if (image->pixels.empty())
            return;
        cairo_surface_t* picture = cairo_image_surface_create_for_data(
            image->pixels.data(), CAIRO_FORMAT_ARGB32, image->width, image->height, image->stride);
        // GTK records the drawing and replays it later: the pixels must live
        // as long as the surface does.
        static cairo_user_data_key_t pixelsKey;
        cairo_surface_set_user_data(picture, &pixelsKey, image.release(), [](void* pixels) {
            delete static_cast<ui::RasterImage*>(pixels);
        });
        cairo_surface_set_device_scale(picture, monitorScale, monitorScale);

        cairo_save(context);
        cairo_scale(context, self->zoom, self->zoom);
        const ui::RoundedRectangle outline(widgetCornerRadius, ui::RoundedCornerStyle::continuous);
        ui::setShapePath(context, outline, {0, 0, self->size.width, self->size.height}, 0);
        cairo_restore(context);
        cairo_clip(context);
        cairo_set_source_surface(context, picture, 0, 0);
        cairo_paint(context);
        cairo_surface_destroy(picture);
    }

    static void afterPaint(GdkFrameClock*, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        if (self->drawnGeneration == self->reportedGeneration)
            return;
        self->reportedGeneration = self->drawnGeneration;
        if (self->handlers.painted)
            self->handlers.painted();
    }

    static void realized(GtkWidget* area, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        self->frameClock = gtk_widget_get_frame_clock(area);
        g_signal_connect(self->frameClock, "after-paint", G_CALLBACK(&Widgets::afterPaint), self);
    }

    static void unrealized(GtkWidget*, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        if (self->frameClock)
            g_signal_handlers_disconnect_by_data(self->frameClock, self);
        self->frameClock = nullptr;
    }

    static void released(GtkGestureClick*, int, double x, double y, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        if (self->moving || !self->layout)
            return;
        const auto target = ui::hitTest(*self->layout, {x / self->zoom, y / self->zoom});
        if (target.button)
            self->handlers.press(target.button->action);
        else if (target.url)
            self->handlers.open(*target.url);
    }

    static void dragBegan(GtkGestureDrag*, double, double, gpointer data)
    {
        static_cast<Widgets*>(data)->moving = false;
    }

    // Past the drag threshold a press becomes a move of the window, which the
    // window manager carries out.
    static void dragged(GtkGestureDrag* gesture, double offsetX, double offsetY, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        if (self->moving)
            return;
        int threshold = 8;
        g_object_get(gtk_widget_get_settings(self->area), "gtk-dnd-drag-threshold", &threshold,
                     nullptr);
        if (std::hypot(offsetX, offsetY) < threshold)
            return;
        self->moving = true;
        GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(self->window));
        GdkDevice* device = gtk_gesture_get_device(GTK_GESTURE(gesture));
        if (surface && device && GDK_IS_TOPLEVEL(surface))
            beginMove(GDK_TOPLEVEL(surface), device, gesture);
        gtk_event_controller_reset(GTK_EVENT_CONTROLLER(self->click));
    }

    static void beginMove(GdkToplevel* toplevel, GdkDevice* device, GtkGestureDrag* gesture)
    {
        double startX = 0;
        double startY = 0;
        gtk_gesture_drag_get_start_point(gesture, &startX, &startY);
        gdk_toplevel_begin_move(
            toplevel, device,
            int(gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture))), startX, startY,
            gtk_event_controller_get_current_event_time(GTK_EVENT_CONTROLLER(gesture)));
    }

    // The window goes out of sight at once but lives until its owner lets
    // it go, after the presses still being parked are on disk.
    static gboolean closeRequested(GtkWindow* window, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        gtk_widget_set_visible(GTK_WIDGET(window), FALSE);
        if (self->handlers.closed)
            self->handlers.closed();
        return TRUE;
    }
};

WidgetWindow::WidgetWindow(ui::Size size, double zoom, const std::string& title,
                           Appearance appearance, Handlers handlers)
    : m_widgets(std::make_unique<Widgets>())
{
    installStyleSheet();
    auto& widgets = *m_widgets;
    widgets.size = size;
    widgets.zoom = zoom;
    widgets.appearance = appearance;
    widgets.handlers = std::move(handlers);

    widgets.window = gtk_window_new();
    g_object_ref_sink(widgets.window);
    gtk_window_set_title(GTK_WINDOW(widgets.window), title.c_str());
    gtk_window_set_decorated(GTK_WINDOW(widgets.window), FALSE);
    gtk_window_set_resizable(GTK_WINDOW(widgets.window), FALSE);
    gtk_widget_remove_css_class(widgets.window, "background");
    gtk_widget_add_css_class(widgets.window, "tavrin-widget");
    const int width = int(std::ceil(size.width * zoom));
    const int height = int(std::ceil(size.height * zoom));
    gtk_window_set_default_size(GTK_WINDOW(widgets.window), width, height);
    g_signal_connect(widgets.window, "close-request", G_CALLBACK(&Widgets::closeRequested),
                     m_widgets.get());

    widgets.area = gtk_drawing_area_new();
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(widgets.area), width);
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(widgets.area), height);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(widgets.area), &Widgets::draw, m_widgets.get(),
                                   nullptr);
    g_signal_connect(widgets.area, "realize", G_CALLBACK(&Widgets::realized), m_widgets.get());
    g_signal_connect(widgets.area, "unrealize", G_CALLBACK(&Widgets::unrealized), m_widgets.get());
    // Moved to a monitor of another scale, the drawing is made again at its
    // resolution rather than stretched.
    g_signal_connect(
        widgets.area, "notify::scale-factor",
        G_CALLBACK(+[](GtkWidget* area, GParamSpec*, gpointer) { gtk_widget_queue_draw(area); }),
        nullptr);

    widgets.click = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(widgets.click), GDK_BUTTON_PRIMARY);
    g_signal_connect(widgets.click, "released", G_CALLBACK(&Widgets::released), m_widgets.get());
    gtk_widget_add_controller(widgets.area, GTK_EVENT_CONTROLLER(widgets.click));

    GtkGesture* drag = gtk_gesture_drag_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag), GDK_BUTTON_PRIMARY);
    g_signal_connect(drag, "drag-begin", G_CALLBACK(&Widgets::dragBegan), m_widgets.get());
    g_signal_connect(drag, "drag-update", G_CALLBACK(&Widgets::dragged), m_widgets.get());
    gtk_widget_add_controller(widgets.area, GTK_EVENT_CONTROLLER(drag));

    GtkEventController* shortcuts = gtk_shortcut_controller_new();
    gtk_shortcut_controller_add_shortcut(
        GTK_SHORTCUT_CONTROLLER(shortcuts),
        gtk_shortcut_new(gtk_shortcut_trigger_parse_string("<Control>w|<Control>q"),
                         gtk_named_action_new("window.close")));
    gtk_widget_add_controller(widgets.window, shortcuts);

    widgets.buttons = std::make_unique<ControlButtons>(
        [handlers = &widgets.handlers](const ButtonAction& action) { handlers->press(action); });

    GtkWidget* overlay = gtk_overlay_new();
    gtk_overlay_set_child(GTK_OVERLAY(overlay), widgets.area);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), widgets.buttons->widget());
    gtk_window_set_child(GTK_WINDOW(widgets.window), overlay);
}

WidgetWindow::~WidgetWindow()
{
    auto& widgets = *m_widgets;
    g_signal_handlers_disconnect_by_data(widgets.window, m_widgets.get());
    gtk_window_destroy(GTK_WINDOW(widgets.window));
    g_object_unref(widgets.window);
}

void WidgetWindow::present()
{
    gtk_window_present(GTK_WINDOW(m_widgets->window));
}

void WidgetWindow::show(ui::LayoutResult layout)
{
    auto& widgets = *m_widgets;
    widgets.buttons->update(ui::buttons(layout), widgets.zoom);
    widgets.layout = std::move(layout);
    ++widgets.shownGeneration;
    gtk_widget_queue_draw(widgets.area);
}

void WidgetWindow::setAppearance(Appearance appearance)
{
    if (m_widgets->appearance == appearance)
        return;
    m_widgets->appearance = appearance;
    gtk_widget_queue_draw(m_widgets->area);
}

} // namespace tavrin::host
