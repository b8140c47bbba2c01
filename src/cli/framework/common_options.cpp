/*
 * Turns the text of shared options into typed values and picks the container a command works on.
 * The readers return none for text they do not accept and print nothing; readOption builds the
 * message from that.
 */
#include "cli/framework/common_options.hpp"

#include <charconv>
#include <cmath>

namespace tavrin::cli {

namespace {

constexpr double smallestScale = 0.25;
constexpr double largestScale = 8;

} // namespace

std::optional<Appearance> appearanceNamed(std::string_view name)
{
    if (name == "light")
        return Appearance::light;
    if (name == "dark")
        return Appearance::dark;
    return std::nullopt;
}

// The whole text must be a number, so "2x" is refused, while 0.25 and 8 themselves are accepted.
// isfinite is needed for "nan", which is neither below nor above the limits.
std::optional<double> scaleNamed(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < smallestScale || value > largestScale)
        return std::nullopt;
    return value;
}

std::optional<Date> dateNamed(std::string_view text)
{
    return parseInternetDate(text);
}

std::optional<ProviderRequest> requestNamed(std::string_view name)
{
    if (name == "timeline")
        return ProviderRequest::timeline;
    if (name == "snapshot")
        return ProviderRequest::snapshot;
    if (name == "placeholder")
        return ProviderRequest::placeholder;
    return std::nullopt;
}

FileManager fileManagerFor(const ParsedArguments& arguments)
{
    if (auto container = arguments.value(containerOption.name))
        return FileManager::withContainer(*container);
    return FileManager::defaultManager();
}

// runCommand calls this before the command runs, so fileManagerFor does not meet an empty path
// there.
Result<void, UsageError> checkContainerOption(const ParsedArguments& arguments)
{
    if (auto container = arguments.value(containerOption.name); container && container->empty())
        return failed(UsageError{std::string(containerOption.name) +
                                 " \"\": an empty path names no container"});
    return {};
}

} // namespace tavrin::cli
