#include "face/visuals/widget_size.hpp"

namespace tavrin {

ui::Size widgetSize(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemMedium:
        return {364, 170};
    case WidgetFamily::systemLarge:
        return {364, 382};
    default:
        // A family the desktop does not offer takes the small size, as it
        // takes the small layout.
        return {170, 170};
    }
}

} // namespace tavrin
