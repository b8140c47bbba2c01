#pragma once

#include "core/widgetkit/widget_family.hpp"

#include <optional>
#include <string_view>

namespace tavrin {

// The families the desktop offers, by the names a person gives them: on the
// command line, in the host's window titles and in its file of places.
struct FamilyName {
    std::string_view name;
    WidgetFamily family;
};
inline constexpr FamilyName familyNames[] = {
    {"small", WidgetFamily::systemSmall},
    {"medium", WidgetFamily::systemMedium},
    {"large", WidgetFamily::systemLarge},
};

// The family of a name in familyNames, compared exactly.
std::optional<WidgetFamily> familyNamed(std::string_view name);

// The family's name in familyNames; empty for a family the desktop does not offer.
std::string_view nameOf(WidgetFamily family);

} // namespace tavrin
