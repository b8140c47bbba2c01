/*
 * Reads and checks the `--scale` value, and words the error with the same bounds the check uses.
 */
#include "host/picture_options.hpp"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace tavrin::host {

std::optional<double> pictureScaleNamed(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be the text's own, so "2x" is refused. NaN passes both range comparisons, hence
    // the separate test for finite values.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < smallestPictureScale || value > largestPictureScale)
        return std::nullopt;
    return value;
}

std::string pictureScaleError(std::string_view text)
{
    return fmt::format("--scale \"{}\" is not a number from {} to {}", text, smallestPictureScale,
                       largestPictureScale);
}

} // namespace tavrin::host
