#pragma once

#include "host/control_buttons.hpp"
#include "platform/foundation/color.hpp"
#include "platform/ui/layout/layout.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace tavrin::host {

// The widget on the desktop: an undecorated window of the widget's size with
// rounded corners, painted by the toolkit. A click is hit-tested on what is
// drawn: on a control it runs the control's action, anywhere else it opens
// the widget URL. Dragging moves the window; Ctrl+W or Ctrl+Q closes it.
class WidgetWindow {
public:
    struct Handlers {
        std::function<void(const ButtonAction&)> press;
        std::function<void(const std::string& url)> open;
        std::function<void()> closed;
        // After the first frame of a newly shown layout has been painted.
        std::function<void()> painted;
    };

    // `size` in points; `zoom` logical pixels per point. The monitor's own
    // scale comes on top and is painted at full resolution.
    WidgetWindow(ui::Size size, double zoom, const std::string& title, Appearance appearance,
                 Handlers handlers);
    ~WidgetWindow();
    WidgetWindow(const WidgetWindow&) = delete;
    WidgetWindow& operator=(const WidgetWindow&) = delete;

    void present();
    void show(ui::LayoutResult layout);
    void setAppearance(Appearance appearance);

private:
    struct Widgets;
    std::unique_ptr<Widgets> m_widgets;
};

// The radius of the window's corners in points (our choice: the platform's
// desktop widgets look the same at every size).
inline constexpr double widgetCornerRadius = 22;

} // namespace tavrin::host
