#pragma once

#include "core/appintents/button_action.hpp"
#include "core/appintents/intent_result.hpp"
#include "core/appintents/localized_string_resource.hpp"

#include <concepts>
#include <future>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrin {

// An action the intent system can run: its type's name and title, whether the
// system may offer it elsewhere, the values it runs with, and `perform`, which
// leaves the caller's thread at once; runs may overlap.
template <class Intent>
concept AppIntent = std::copy_constructible<Intent> && requires(const Intent& intent)
{
    {
        Intent::typeName
        } -> std::convertible_to<std::string_view>;
    {
        Intent::title()
        } -> std::convertible_to<const LocalizedStringResource&>;
    {
        Intent::isDiscoverable
        } -> std::convertible_to<bool>;
    {
        intent.parameterValues()
        } -> std::convertible_to<std::vector<std::pair<std::string, ButtonAction::ParameterValue>>>;
    {
        intent.perform()
        } -> std::same_as<std::future<IntentResult>>;
};

} // namespace tavrin
