#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tavrin::ui {

// The identity of one element of a list: its id, or its position.
using ViewKey = std::variant<std::int64_t, std::string>;

} // namespace tavrin::ui
