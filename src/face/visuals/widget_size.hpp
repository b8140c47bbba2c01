#pragma once

#include "core/widgetkit/widget_family.hpp"
#include "toolkit/views/geometry.hpp"

namespace tavrin {

// The size the host gives a widget of the family, in points: small 170 × 170,
// medium 364 × 170, large 364 × 382.
ui::Size widgetSize(WidgetFamily family);

} // namespace tavrin
