#include "core/foundation/platform_error.hpp"

#include <cstring>

namespace tavrin {

PlatformError platformError(int code)
{
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not be in buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return PlatformError{code, text};
}

} // namespace tavrin
