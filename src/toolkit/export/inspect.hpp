#pragma once

#include "core/foundation/color.hpp"
#include "toolkit/layout/layout.hpp"

#include <nlohmann/json.hpp>

#include <string_view>

namespace tavrin::ui {

// The laid-out widget as JSON, with colours resolved for the appearance; the
// schema is written down in the README.
nlohmann::json inspect(const LayoutResult& layout, Appearance appearance);

std::string_view toString(WidgetFamily family);
std::string_view toString(Appearance appearance);

} // namespace tavrin::ui
