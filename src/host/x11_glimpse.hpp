#pragma once

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWidget GtkWidget;
typedef struct _cairo_region cairo_region_t;

namespace tavrin::host {

// On X11 a desktop window stays under every other whatever it asks, and
// mapping it again as another type flashes and loses the window now and then.
// A glimpse shows the widget above the other windows without touching it: an
// override-redirect copy at its place, drawn by the widget's own drawing,
// that no window manager stacks or focuses. A press on it ends it.
class X11Glimpse {
public:
    explicit X11Glimpse(GtkWindow* widget);
    ~X11Glimpse();
    X11Glimpse(const X11Glimpse&) = delete;
    X11Glimpse& operator=(const X11Glimpse&) = delete;

    // `shape` is the widget's outline, or null when it has none.
    void show(cairo_region_t* shape);
    void hide();

private:
    GtkWindow* m_widget;
    GtkWidget* m_copy = nullptr;
};

} // namespace tavrin::host
