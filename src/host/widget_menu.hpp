#pragma once

#include "core/widgetkit/widget_family.hpp"

#include <functional>

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace tavrin::host {

// The widget's menu: Open Tavrin, Size (small, medium, large) and Close, in
// the texts of the widget's catalogues.
class WidgetMenu {
public:
    struct Handlers {
        std::function<void()> open;
        std::function<void(WidgetFamily)> resize;
        std::function<void()> close;
    };

    explicit WidgetMenu(Handlers handlers);
    ~WidgetMenu();
    WidgetMenu(const WidgetMenu&) = delete;
    WidgetMenu& operator=(const WidgetMenu&) = delete;

    // At the pointer for a press; from the keyboard (`trigger` null) under
    // `anchor`, its first item selected. `current` is the size shown. The
    // menu stays with the window of the first anchor.
    void popUp(GtkWidget* anchor, const GdkEvent* trigger, WidgetFamily current);

private:
    struct Items;
    Handlers m_handlers;
    GtkWidget* m_menu = nullptr;
    struct SizeItem {
        GtkWidget* item;
        WidgetFamily family;
    };
    SizeItem m_sizes[3];
    bool m_updating = false;
};

} // namespace tavrin::host
