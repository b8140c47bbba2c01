#pragma once

#include <string>

namespace tavrin {

// The error of a failed platform step: the errno value and its readable text
// ("Not a directory").
struct PlatformError {
    int code = 0;
    std::string description;

    friend bool operator==(const PlatformError&, const PlatformError&) = default;
};

// The error for an errno value, described by the C library.
PlatformError platformError(int code);

} // namespace tavrin
