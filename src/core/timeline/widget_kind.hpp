#pragma once

#include <string_view>

namespace tavrin {

// The kind the widget is registered under with the host, and whose timelines a
// press, a published snapshot and `tavrin-widget reload` ask to reload.
inline constexpr std::string_view widgetKind = "TavrinWidget";

} // namespace tavrin
