#pragma once

#include "cli/framework/arguments.hpp"
#include "core/foundation/color.hpp"
#include "core/foundation/date.hpp"
#include "core/foundation/file_manager.hpp"
#include "core/widgetkit/widget_family_names.hpp"

#include <optional>
#include <string_view>

namespace tavrin::cli {

// An option whose value is read into a type: how to read it, and what it must
// be, for the usage error that names it.
template <class Value> struct ValuedOption {
    OptionSpec syntax; // its name, and that it takes a value
    std::optional<Value> (*read)(std::string_view text);
    std::string_view expected; // "small, medium or large"
};

// What a drawing command asks the widget's provider for.
enum class ProviderRequest { timeline, snapshot, placeholder };

// The container to use instead of the app group's.
inline constexpr OptionSpec containerOption{"--container", true};
inline constexpr OptionSpec previewOption{"--preview", false};

std::optional<Appearance> appearanceNamed(std::string_view name);
std::optional<double> scaleNamed(std::string_view text);
std::optional<Date> dateNamed(std::string_view text);
std::optional<ProviderRequest> requestNamed(std::string_view name);

inline constexpr ValuedOption<WidgetFamily> familyOption{
    {"--family", true}, familyNamed, "small, medium or large"};
inline constexpr ValuedOption<Appearance> appearanceOption{
    {"--appearance", true}, appearanceNamed, "light or dark"};
inline constexpr ValuedOption<double> scaleOption{
    {"--scale", true}, scaleNamed, "a number from 0.25 to 8"};
inline constexpr ValuedOption<Date> nowOption{{"--now", true}, dateNamed, "an RFC 3339 date-time"};
inline constexpr ValuedOption<ProviderRequest> requestOption{
    {"--request", true}, requestNamed, "one of timeline, snapshot, placeholder"};

// Sets `value` from the option when it is given; a usage error naming the
// option and what it takes when its text is not one.
template <class Value>
Result<void, UsageError> readOption(const ParsedArguments& arguments,
                                    const ValuedOption<Value>& option, Value& value)
{
    auto text = arguments.value(option.syntax.name);
    if (!text)
        return {};
    auto read = option.read(*text);
    if (!read)
        return failed(UsageError{std::string(option.syntax.name) + " \"" + *text + "\" is not " +
                                 std::string(option.expected)});
    value = *read;
    return {};
}

// The container lookup for `--container DIR`, or the app group's otherwise.
FileManager fileManagerFor(const ParsedArguments& arguments);

// A usage error for `--container ""`, which names no directory; an empty path
// would otherwise reach messages as a blank.
Result<void, UsageError> checkContainerOption(const ParsedArguments& arguments);

} // namespace tavrin::cli
