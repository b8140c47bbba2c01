/*
 * Searches the familyNames table in both directions, so a family added to that table becomes known
 * to both functions without a change here.
 */
#include "core/widgetkit/widget_family_names.hpp"

#include <algorithm>
#include <iterator>

namespace tavrin {

std::optional<WidgetFamily> familyNamed(std::string_view name)
{
    auto found = std::ranges::find(familyNames, name, &FamilyName::name);
    if (found == std::end(familyNames))
        return std::nullopt;
    return found->family;
}

std::string_view nameOf(WidgetFamily family)
{
    auto found = std::ranges::find(familyNames, family, &FamilyName::family);
    return found == std::end(familyNames) ? std::string_view() : found->name;
}

} // namespace tavrin
