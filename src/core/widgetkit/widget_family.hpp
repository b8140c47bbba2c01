/*
 * Names the widget sizes and shapes that a provider context carries.
 */
#pragma once

namespace tavrin {

enum class WidgetFamily {
    systemSmall,
    systemMedium,
    systemLarge,
    systemExtraLarge,
    accessoryCircular,
    accessoryRectangular,
    accessoryInline
};

} // namespace tavrin
