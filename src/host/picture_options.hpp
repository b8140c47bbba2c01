#pragma once

#include "host/command_line.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tavrin::host {

// The options of the commands that write pictures (render, gallery).
inline constexpr OptionSpec outOption{"--out", true};
inline constexpr OptionSpec scaleOption{"--scale", true};

inline constexpr double smallestPictureScale = 0.25;
inline constexpr double largestPictureScale = 8;

// Pixels per point from a `--scale` value; none unless the whole text is a
// number from smallestPictureScale to largestPictureScale.
std::optional<double> pictureScaleNamed(std::string_view text);

// The usage error for a `--scale` value that pictureScaleNamed refuses.
std::string pictureScaleError(std::string_view text);

} // namespace tavrin::host
