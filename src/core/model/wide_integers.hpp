#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// The JSON reader refuses a whole document in which an integer does not fit in
// 64 bits, although it is valid JSON. This copy of the text writes each such
// integer as a decimal (".0" appended), which the reader takes as a number, so
// the value fails, or is ignored, at its own place. None when there is no such
// integer.
std::optional<std::string> withWideIntegersAsDecimals(std::string_view json);

} // namespace tavrin
