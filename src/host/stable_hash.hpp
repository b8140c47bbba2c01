#pragma once

#include <cstdint>
#include <string_view>

namespace tavrin::host {

// FNV-1a: the same number for the same bytes in every build and on every
// machine, for names that must outlive the process that made them.
[[nodiscard]] std::uint64_t stableHash(std::string_view bytes);

} // namespace tavrin::host
