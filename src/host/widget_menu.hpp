#pragma once

#include "core/widgetkit/widget_family.hpp"

#include <functional>

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace tavrin::host {

// The widget's menu: Open Tavrin, Size (small, medium, large), Start at login,
// Enable the desktop extension (where one is offered) and Close, in the texts
// of the widget's catalogues.
class WidgetMenu {
public:
    struct Handlers {
        std::function<void()> open;
        std::function<void(WidgetFamily)> resize;
        // Asked to start the widget at login or not; false when that
        // failed, and the item stays as it was.
        std::function<bool(bool)> startAtLogin;
        // No item without it.
        std::function<void()> enableShellExtension;
        std::function<void()> close;
    };

    explicit WidgetMenu(Handlers handlers);
    ~WidgetMenu();
    WidgetMenu(const WidgetMenu&) = delete;
    WidgetMenu& operator=(const WidgetMenu&) = delete;

    // At the pointer for a press; from the keyboard (`trigger` null) under
    // `anchor`, its first item selected. `current` is the size shown, and
    // `startsAtLogin` whether the widget is started at login now. The menu
    // stays with the window of the first anchor.
    void popUp(GtkWidget* anchor, const GdkEvent* trigger, WidgetFamily current,
               bool startsAtLogin);

private:
    struct Items;
    Handlers m_handlers;
    GtkWidget* m_menu = nullptr;
    struct SizeItem {
        GtkWidget* item;
        WidgetFamily family;
    };
    SizeItem m_sizes[3];
    GtkWidget* m_startAtLogin = nullptr;
    bool m_updating = false;
};

} // namespace tavrin::host
