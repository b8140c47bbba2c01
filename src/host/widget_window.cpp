/*
 * Turns a laid-out widget into a live GTK window and its input into calls on the owner's handlers.
 * `show` stores a layout and queues a redraw; the drawing area then rasterises it, and the frame
 * clock reports the first frame that carries it. Pointer events are hit-tested against that same
 * layout or handed to the surface as a drag, while keys reach the unseen buttons under the
 * drawing. The callbacks share one heap-allocated state whose address GTK holds, so it must stay
 * in place while they are connected. A primary click has no target before the first `show`.
 */
#include "host/widget_window.hpp"

#include "core/palette/palette.hpp"
#include "host/focus_ring.hpp"
#include "host/readable_texts.hpp"
#include "toolkit/hit_testing/hit_test.hpp"
#include "toolkit/paint/rasterize.hpp"
#include "toolkit/paint/shape_path.hpp"
#include "toolkit/views/shape.hpp"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace tavrin::host {

namespace {

// The window shows only what the painter draws; the control buttons beneath
// the drawing show nothing.
constexpr const char* styleSheet = R"css(
.tavrin-widget { background: none; box-shadow: none; }
button.tavrin-control {
  background: none; border: none; box-shadow: none; padding: 0; margin: 0;
  min-width: 0; min-height: 0; outline: none;
}
)css";

// Long enough to find the widget with one's eyes, short enough not to be in
// the way of the window it covers.
constexpr guint shownForwardMilliseconds = 1500;

// The provider serves the whole screen, not one window, so the rules name the `tavrin-` classes to
// leave other widgets alone.
void installStyleSheet(GtkWidget* window)
{
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, styleSheet, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen keeps its own reference to the provider.
    g_object_unref(provider);
}

// Rounds up so that the drawing is never cut by a fraction of a pixel: 155 points at zoom 1.25 are
// 193.75, which gives 194.
int pixels(double points, double zoom)
{
    return int(std::ceil(points * zoom));
}

// Keys that move the focus or press a control: after one, the focus shows.
bool isKeyboardNavigation(guint key)
{
    switch (key) {
    case GDK_KEY_Tab:
    // Shift+Tab commonly arrives as this key rather than as Tab with a modifier.
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_Up:
    case GDK_KEY_Down:
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return true;
    default:
        return false;
    }
}

// Screen readers read a container's children in the order they were put in,
// so that order is made the readings' order; the keyboard focus stays where
// it was.
void putInReadingOrder(GtkWidget* layer, const std::vector<GtkWidget*>& order)
{
    // Every widget in `order` must already be a child of `layer`, since its position is read from
    // there. The list is a copy of the container's, so it is freed here while the children stay.
    GList* children = gtk_container_get_children(GTK_CONTAINER(layer));
    // Equal lengths keep `index` inside `order` in the loop below. When nothing changed the
    // children are left alone, which spares them the removal and the loss of focus.
    bool same = g_list_length(children) == order.size();
    std::size_t index = 0;
    for (GList* child = children; same && child; child = child->next)
        same = child->data == order[index++];
    g_list_free(children);
    if (same)
        return;
    // The focus is noted before the loop because taking a focused widget out of its window clears
    // it.
    GtkWidget* toplevel = gtk_widget_get_toplevel(layer);
    GtkWidget* focus =
        GTK_IS_WINDOW(toplevel) ? gtk_window_get_focus(GTK_WINDOW(toplevel)) : nullptr;
    for (GtkWidget* widget : order) {
        int x = 0;
        int y = 0;
        // The position belongs to the container's child, not to the widget, and is gone after the
        // removal, so it is read first.
        gtk_container_child_get(GTK_CONTAINER(layer), widget, "x", &x, "y", &y, nullptr);
        // The container may hold the last reference; without this one the removal could free the
        // widget before it is put back.
        g_object_ref(widget);
        gtk_container_remove(GTK_CONTAINER(layer), widget);
        gtk_fixed_put(GTK_FIXED(layer), widget, x, y);
        g_object_unref(widget);
    }
    // A focus outside `order` was not disturbed by the loop and needs no restoring.
    if (focus && std::ranges::find(order, focus) != order.end())
        gtk_widget_grab_focus(focus);
}

} // namespace

// The window's state together with the GTK callbacks that work on it. They are static functions
// that get this struct as `data`, hence the `unique_ptr` in `WidgetWindow`, which keeps its
// address fixed.
struct WidgetWindow::Widgets {
    ui::Size size;
    double zoom = 1;
    Appearance appearance = Appearance::light;
    Handlers handlers;
    // Empty until the first `show`; until then drawing and clicking stop early.
    std::optional<ui::LayoutResult> layout;
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    std::unique_ptr<ControlButtons> buttons;
    std::unique_ptr<ReadableTexts> texts;
    std::unique_ptr<WidgetSurface> surface;
    // Counts the layouts shown, to tell when the newest has reached the screen.
    unsigned long shownGeneration = 0;
    // The generation the last draw took up. It never runs ahead of `shownGeneration`, nor
    // `reportedGeneration` ahead of it.
    unsigned long drawnGeneration = 0;
    unsigned long reportedGeneration = 0;
    // Null while the drawing area is not realized.
    GdkFrameClock* frameClock = nullptr;
    gint64 paintMicroseconds = 0;
    // The primary button is down and has not yet become a move.
    bool pressed = false;
    bool moving = false;
    // Where the press fell in the area's logical pixels; the drag threshold and the start of a
    // move are measured from it.
    double pressX = 0;
    double pressY = 0;
    // The focus is shown only once it came by the keyboard.
    bool focusVisible = false;
    // Puts the widget back below after a second start showed it.
    guint returnBelowSource = 0;

    // Rasterised at the monitor's full resolution, exactly as `render` draws
    // at that scale, then handed to GTK at its device scale.
    static gboolean draw(GtkWidget* area, cairo_t* context, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        const gint64 started = g_get_monotonic_time();
        // Noted before drawing, so `afterPaint` can tell a frame with a new layout from a mere
        // repaint. Before the first `show` both counts are 0 and nothing is reported.
        self->drawnGeneration = self->shownGeneration;
        if (!self->layout)
            return TRUE;
        const int monitorScale = std::max(1, gtk_widget_get_scale_factor(area));
        // At zoom 1.5 on a monitor of scale 2 the raster has 3 pixels per point; the device scale
        // of 2 set below brings it back to 1.5 logical pixels per point.
        ui::RasterImage image =
            ui::rasterize(*self->layout, self->appearance, self->zoom * monitorScale);
        if (image.pixels.empty())
            return TRUE;
        // Cairo does not copy these pixels, so `image` has to outlive `picture`.
        cairo_surface_t* picture = cairo_image_surface_create_for_data(
            image.pixels.data(), CAIRO_FORMAT_ARGB32, image.width, image.height, image.stride);
        cairo_surface_set_device_scale(picture, monitorScale, monitorScale);

        // Without a compositor the window has no alpha, and the soft pixels of
        // the rounded edge would be blended with black; there the widget's own
        // background stands under the drawing, and the window's one-bit shape
        // cuts the corners.
        const bool composited = gdk_screen_is_composited(gtk_widget_get_screen(area));
        if (!composited)
            paintOpaqueBackground(context, self->appearance);
        cairo_save(context);
        // With a compositor the picture replaces what is there, its transparency included; without
        // one it is blended over the opaque background just painted.
        cairo_set_operator(context, composited ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
        cairo_save(context);
        // The outline is given in points, so only the path is built under the zoom.
        cairo_scale(context, self->zoom, self->zoom);
        const ui::RoundedRectangle outline(widgetCornerRadius, ui::RoundedCornerStyle::continuous);
        ui::setShapePath(context, outline, {0, 0, self->size.width, self->size.height}, 0);
        // The path is not part of the state that cairo saves, so it survives this restore. The
        // picture is already rasterised at the zoom and must be painted without it.
        cairo_restore(context);
        cairo_clip(context);
        cairo_set_source_surface(context, picture, 0, 0);
        cairo_paint(context);
        // Lifts the clip, so the focus ring below is not cut by the outline, and lets go of
        // `picture` as the source before it is destroyed.
        cairo_restore(context);
        cairo_surface_destroy(picture);

        if (self->focusVisible)
            if (auto frame = self->buttons->focusedFrame())
                drawFocusRing(context, *frame, self->zoom);
        self->paintMicroseconds = g_get_monotonic_time() - started;
        return TRUE;
    }

    // Fills the whole clip with the appearance's background, unpacked from 0xRRGGBB: 0x204060
    // gives red 32, green 64 and blue 96, each divided by 255.
    static void paintOpaqueBackground(cairo_t* context, Appearance appearance)
    {
        constexpr double channelScale = 255.0;
        const std::uint32_t rgb = Palette::background().resolved(appearance);
        cairo_save(context);
        cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(context, double((rgb >> 16) & 0xFF) / channelScale,
                             double((rgb >> 8) & 0xFF) / channelScale,
                             double(rgb & 0xFF) / channelScale);
        cairo_paint(context);
        cairo_restore(context);
    }

    // Nothing of the window's own shows where the drawing leaves it clear.
    static gboolean clearWindow(GtkWidget*, cairo_t* context, gpointer)
    {
        cairo_save(context);
        cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(context, 0, 0, 0, 0);
        cairo_paint(context);
        cairo_restore(context);
        // Letting the signal go on is what gets the children drawn on top of the cleared window.
        return FALSE;
    }

    // Runs after each frame of the clock, whether or not the area was drawn in it. With generation
    // 3 drawn and 2 reported it calls `painted` once; a later redraw for the focus ring leaves
    // both at 3 and stays silent. Two layouts shown before one frame give a single report.
    static void afterPaint(GdkFrameClock*, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        if (self->drawnGeneration == self->reportedGeneration)
            return;
        self->reportedGeneration = self->drawnGeneration;
        if (self->handlers.painted)
            self->handlers.painted(self->paintMicroseconds);
    }

    static void realized(GtkWidget* area, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        // A widget has a frame clock only through its realized window, so it is fetched here
        // rather than in the constructor.
        self->frameClock = gtk_widget_get_frame_clock(area);
        g_signal_connect(self->frameClock, "after-paint", G_CALLBACK(&Widgets::afterPaint), self);
    }

    static void unrealized(GtkWidget*, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        // The next realize may bring another clock and connects anew, so this connection must not
        // stay behind.
        if (self->frameClock)
            g_signal_handlers_disconnect_by_data(self->frameClock, self);
        self->frameClock = nullptr;
    }

    // Runs whenever the window loses the keyboard, also when it was never brought forward. On X11
    // such a call only hides the glimpse, as `remap` returns when the state is already the one
    // asked for.
    static gboolean keyboardLeft(GtkWidget*, GdkEventFocus*, gpointer data)
    {
        static_cast<Widgets*>(data)->surface->setForward(false);
        return FALSE;
    }

    // Zero stands for no timer pending, so this can be called at any time.
    void cancelReturnBelow()
    {
        if (returnBelowSource)
            g_source_remove(returnBelowSource);
        returnBelowSource = 0;
    }

    static gboolean returnBelow(gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        // Returning `G_SOURCE_REMOVE` ends this timer, so its id is forgotten first; otherwise
        // `cancelReturnBelow` would try to remove a source that is gone.
        self->returnBelowSource = 0;
        // Had the user taken it meanwhile, it goes back once the keyboard leaves.
        if (!gtk_window_has_toplevel_focus(GTK_WINDOW(self->window)))
            self->surface->setForward(false);
        return G_SOURCE_REMOVE;
    }

    void setFocusVisible(bool visible)
    {
        if (focusVisible == visible)
            return;
        focusVisible = visible;
        gtk_widget_queue_draw(area);
    }

    static gboolean buttonPressed(GtkWidget*, GdkEventButton* event, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        // GTK sends double and triple clicks as extra events beside the plain presses; counting
        // them too would handle one press twice.
        if (event->type != GDK_BUTTON_PRESS)
            return TRUE;
        self->setFocusVisible(false);
        if (event->button == GDK_BUTTON_SECONDARY) {
            if (self->handlers.menu)
                self->handlers.menu(reinterpret_cast<GdkEvent*>(event));
            return TRUE;
        }
        if (event->button != GDK_BUTTON_PRIMARY)
            return TRUE;
        self->pressed = true;
        // Cleared here as well as on release, so that a drag whose release never reached the area
        // does not carry over into this press.
        self->moving = false;
        self->pressX = event->x;
        self->pressY = event->y;
        return TRUE;
    }

    // Past the drag threshold a press becomes a move of the widget.
    static gboolean pointerMoved(GtkWidget*, GdkEventMotion* event, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        if (self->moving) {
            self->surface->pointerMoved(event->x, event->y, event->x_root, event->y_root);
            return TRUE;
        }
        // The button's state is checked besides `pressed`, because a release may have gone
        // elsewhere.
        if (!self->pressed || !(event->state & GDK_BUTTON1_MASK))
            return TRUE;
        // Stays at 8 if the setting gives no other value. From a press at (10, 10), a pointer at
        // (14, 15) is about 6.4 away and still a click; at (16, 18) it is 10 away and a move.
        int threshold = 8;
        g_object_get(gtk_widget_get_settings(self->area), "gtk-dnd-drag-threshold", &threshold,
                     nullptr);
        if (std::hypot(event->x - self->pressX, event->y - self->pressY) < threshold)
            return TRUE;
        self->moving = true;
        // The surface is told where the press was, not where the threshold was passed, so the
        // widget does not lag behind the pointer by that distance. Pressed at x 10 and now at x 18
        // with root x 518, the press was at root x 510.
        self->surface->beginMove(GDK_BUTTON_PRIMARY, event->x_root - (event->x - self->pressX),
                                 event->y_root - (event->y - self->pressY), event->time);
        // Gives the surface the starting point first and then the present one, so the distance
        // covered before the threshold counts as part of the move.
        self->surface->pointerMoved(self->pressX, self->pressY,
                                    event->x_root - (event->x - self->pressX),
                                    event->y_root - (event->y - self->pressY));
        self->surface->pointerMoved(event->x, event->y, event->x_root, event->y_root);
        return TRUE;
    }

    static gboolean buttonReleased(GtkWidget*, GdkEventButton* event, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        if (event->button != GDK_BUTTON_PRIMARY || !self->pressed)
            return TRUE;
        self->pressed = false;
        // A press that became a move ends as one: it is not hit-tested, so a drag never runs a
        // control or opens the URL.
        if (self->moving) {
            self->moving = false;
            self->surface->buttonReleased();
            return TRUE;
        }
        if (!self->layout)
            return TRUE;
        // The layout is in points and the event in logical pixels: at zoom 1.5 a click at (150,
        // 60) is tested at (100, 40).
        const auto target =
            ui::hitTest(*self->layout, {event->x / self->zoom, event->y / self->zoom});
        // The control wins over the URL, and a click that finds neither does nothing. `press` and
        // `open` are called without a check, so the owner has to set both.
        if (target.button)
            self->handlers.press(target.button->action);
        else if (target.url)
            self->handlers.open(*target.url);
        return TRUE;
    }

    static gboolean keyPressed(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        auto* self = static_cast<Widgets*>(data);
        // The mask drops Caps Lock and Num Lock, and the key is lowered, so the shortcuts work
        // with either on. Ctrl+Shift+W does not match, as the modifiers must be equal.
        const auto modifiers = event->state & gtk_accelerator_get_default_mod_mask();
        const guint key = gdk_keyval_to_lower(event->keyval);
        if (modifiers == GDK_CONTROL_MASK && (key == GDK_KEY_w || key == GDK_KEY_q)) {
            close(self);
            return TRUE;
        }
        if ((key == GDK_KEY_Menu && modifiers == 0) ||
            (key == GDK_KEY_F10 && modifiers == GDK_SHIFT_MASK)) {
            self->setFocusVisible(true);
            if (self->handlers.menu)
                self->handlers.menu(nullptr);
            return TRUE;
        }
        // Only makes the ring visible; returning FALSE leaves it to GTK to move the focus or press
        // the button.
        if (isKeyboardNavigation(key))
            self->setFocusVisible(true);
        return FALSE;
    }

    static void focusChanged(GtkWindow*, GtkWidget*, gpointer data)
    {
        gtk_widget_queue_draw(static_cast<Widgets*>(data)->area);
    }

    // Ctrl+W, Ctrl+Q and the window manager's request to close all end here. It only hides the
    // window and tells the owner; destroying it is left to the destructor.
    static void close(Widgets* self)
    {
        gtk_widget_hide(self->window);
        if (self->handlers.closed)
            self->handlers.closed();
    }

    // The window goes out of sight at once but lives until its owner lets
    // it go, after the presses still being parked are on disk.
    static gboolean deleteRequested(GtkWidget*, GdkEvent*, gpointer data)
    {
        close(static_cast<Widgets*>(data));
        // TRUE keeps GTK from destroying the window, its default answer to this request.
        return TRUE;
    }

    // Needs `buttons`, `area`, `window` and `surface` in place, so the constructor calls it last.
    // The window is not resizable by the user and follows these requests.
    void applySize()
    {
        const int width = pixels(size.width, zoom);
        const int height = pixels(size.height, zoom);
        // The overlay takes the size of the layer beneath.
        gtk_widget_set_size_request(buttons->widget(), width, height);
        gtk_widget_set_size_request(area, width, height);
        gtk_window_resize(GTK_WINDOW(window), width, height);
        // The surface works in logical pixels, so the radius is zoomed too: 22 points at zoom 1.5
        // become 33.
        surface->outlineChanged(width, height, widgetCornerRadius * zoom);
    }
};

WidgetWindow::WidgetWindow(ui::Size size, double zoom, const std::string& title,
                           Appearance appearance, Handlers handlers)
    : m_widgets(std::make_unique<Widgets>())
{
    auto& widgets = *m_widgets;
    widgets.size = size;
    widgets.zoom = zoom;
    widgets.appearance = appearance;
    widgets.handlers = std::move(handlers);

    widgets.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // GTK owns a toplevel and drops it when it is destroyed; this reference keeps the pointer
    // valid until the destructor gives it up.
    g_object_ref_sink(widgets.window);
    installStyleSheet(widgets.window);
    GtkWindow* window = GTK_WINDOW(widgets.window);
    gtk_window_set_title(window, title.c_str());
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_resizable(window, FALSE);
    gtk_widget_set_app_paintable(widgets.window, TRUE);
    gtk_style_context_add_class(gtk_widget_get_style_context(widgets.window), "tavrin-widget");
    // The corners are see-through where the display can show it.
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widgets.window)))
        gtk_widget_set_visual(widgets.window, visual);
    // Made while the window is not yet realized, since layer-shell and the window's type have to
    // be settled before it is first shown.
    widgets.surface = makeWidgetSurface(window, [self = m_widgets.get()](ScreenPoint point) {
        if (self->handlers.moved)
            self->handlers.moved(point);
    });
    g_signal_connect(widgets.window, "draw", G_CALLBACK(&Widgets::clearWindow), nullptr);
    g_signal_connect(widgets.window, "delete-event", G_CALLBACK(&Widgets::deleteRequested),
                     m_widgets.get());
    g_signal_connect(widgets.window, "focus-out-event", G_CALLBACK(&Widgets::keyboardLeft),
                     m_widgets.get());
    g_signal_connect(widgets.window, "key-press-event", G_CALLBACK(&Widgets::keyPressed),
                     m_widgets.get());
    // Connected after the default handler, so the focus has already changed when the redraw is
    // queued.
    g_signal_connect_after(widgets.window, "set-focus", G_CALLBACK(&Widgets::focusChanged),
                           m_widgets.get());

    widgets.area = gtk_drawing_area_new();
    gtk_widget_add_events(widgets.area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                            GDK_POINTER_MOTION_MASK);
    g_signal_connect(widgets.area, "draw", G_CALLBACK(&Widgets::draw), m_widgets.get());
    g_signal_connect(widgets.area, "realize", G_CALLBACK(&Widgets::realized), m_widgets.get());
    g_signal_connect(widgets.area, "unrealize", G_CALLBACK(&Widgets::unrealized), m_widgets.get());
    g_signal_connect(widgets.area, "button-press-event", G_CALLBACK(&Widgets::buttonPressed),
                     m_widgets.get());
    g_signal_connect(widgets.area, "button-release-event", G_CALLBACK(&Widgets::buttonReleased),
                     m_widgets.get());
    g_signal_connect(widgets.area, "motion-notify-event", G_CALLBACK(&Widgets::pointerMoved),
                     m_widgets.get());
    // Moved to a monitor of another scale, the drawing is made again at its
    // resolution rather than stretched.
    g_signal_connect(
        widgets.area, "notify::scale-factor",
        G_CALLBACK(+[](GtkWidget* area, GParamSpec*, gpointer) { gtk_widget_queue_draw(area); }),
        nullptr);

    // Keyboard presses on the buttons arrive here and clicks through `buttonReleased`; both end in
    // the same `press` handler.
    widgets.buttons = std::make_unique<ControlButtons>(
        [handlers = &widgets.handlers](const ButtonAction& action) { handlers->press(action); });

    // The buttons lie beneath the drawing: it takes every pointer event and
    // shows the focus ring itself, they take the keyboard.
    widgets.texts = std::make_unique<ReadableTexts>(widgets.buttons->widget());
    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), widgets.buttons->widget());
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), widgets.area);
    gtk_container_add(GTK_CONTAINER(widgets.window), overlay);
    widgets.applySize();
}

WidgetWindow::~WidgetWindow()
{
    auto& widgets = *m_widgets;
    // Destroying the window emits signals of its own, such as a loss of focus; these must not
    // reach callbacks that use the surface dropped below.
    g_signal_handlers_disconnect_by_data(widgets.window, m_widgets.get());
    g_signal_handlers_disconnect_by_data(widgets.area, m_widgets.get());
    // The timer holds a raw pointer to the state and would fire after it is gone.
    widgets.cancelReturnBelow();
    // The surface goes before its window, because the X11 one still asks the window for its screen
    // while being destroyed.
    widgets.surface.reset();
    gtk_widget_destroy(widgets.window);
    // Gives back the reference taken in the constructor.
    g_object_unref(widgets.window);
}

void WidgetWindow::placeAt(ScreenPoint point, GdkMonitor* monitor)
{
    // The monitor comes first, since a layer surface counts the place from that monitor's corner.
    if (monitor)
        m_widgets->surface->showOn(monitor);
    m_widgets->surface->placeAt(point);
}

std::optional<ScreenPoint> WidgetWindow::position() const
{
    return m_widgets->surface->position();
}

const WidgetSurface& WidgetWindow::surface() const
{
    return *m_widgets->surface;
}

GtkWidget* WidgetWindow::widget() const
{
    return m_widgets->window;
}

GtkWidget* WidgetWindow::focusedControl() const
{
    return m_widgets->buttons->focused();
}

void WidgetWindow::present()
{
    auto& widgets = *m_widgets;
    gtk_widget_show_all(widgets.window);
    // GTK hands the first control the focus on showing; no control has it
    // until the keyboard asks for one.
    gtk_window_set_focus(GTK_WINDOW(widgets.window), nullptr);
    gtk_window_present(GTK_WINDOW(widgets.window));
}

void WidgetWindow::showBriefly()
{
    auto& widgets = *m_widgets;
    // A second call starts the time afresh: called again after 1000 ms, the widget goes back 2500
    // ms after the first call.
    widgets.cancelReturnBelow();
    widgets.surface->setForward(true);
    widgets.returnBelowSource =
        g_timeout_add(shownForwardMilliseconds, &Widgets::returnBelow, &widgets);
}

void WidgetWindow::takeKeyboardFocus(const std::string& startupId)
{
    auto& widgets = *m_widgets;
    // A timer left from `showBriefly` could otherwise send the widget back below before the
    // keyboard has arrived.
    widgets.cancelReturnBelow();
    widgets.surface->setForward(true);
    // On X11 this replaces the glimpse that `setForward` has just shown with the window itself,
    // mapped again as a dock.
    widgets.surface->takeKeyboard();
    if (!startupId.empty())
        gtk_window_set_startup_id(GTK_WINDOW(widgets.window), startupId.c_str());
    gtk_window_present(GTK_WINDOW(widgets.window));
    const auto& buttons = widgets.buttons->buttons();
    // With no controls at all the window still takes the keyboard, and its shortcuts work.
    if (!buttons.empty() && !widgets.buttons->focused())
        gtk_widget_grab_focus(buttons.front());
    widgets.setFocusVisible(true);
}

void WidgetWindow::show(ui::LayoutResult layout, const std::vector<ScreenReading>& readings)
{
    auto& widgets = *m_widgets;
    // Buttons and labels are brought up to date first, as the order below is put together from
    // them.
    widgets.buttons->update(readings, widgets.zoom);
    widgets.texts->update(readings, widgets.zoom);
    std::vector<GtkWidget*> order;
    auto button = widgets.buttons->buttons().begin();
    auto label = widgets.texts->labels().begin();
    // Relies on one button for each reading with an action and one label for each other, both kept
    // in the readings' order. Text, action, text gives the first label, the first button, the
    // second label.
    for (const auto& reading : readings)
        order.push_back(reading.action ? *button++ : *label++);
    putInReadingOrder(widgets.buttons->widget(), order);
    widgets.layout = std::move(layout);
    // Raised with each layout, even an equal one, so each can be reported as painted once it is
    // drawn.
    ++widgets.shownGeneration;
    gtk_widget_queue_draw(widgets.area);
}

void WidgetWindow::setAppearance(Appearance appearance)
{
    if (m_widgets->appearance == appearance)
        return;
    m_widgets->appearance = appearance;
    // The generation stays as it is, so this repaint is not reported through `painted`.
    gtk_widget_queue_draw(m_widgets->area);
}

void WidgetWindow::resize(ui::Size size, const std::string& title)
{
    m_widgets->size = size;
    gtk_window_set_title(GTK_WINDOW(m_widgets->window), title.c_str());
    // The layout last shown is kept; one made for the new size has to come through `show`.
    m_widgets->applySize();
}

} // namespace tavrin::host
