#pragma once

#include <cstddef>
#include <string_view>

namespace tavrin::ui {

// The characters that end a line wherever they stand, as Pango breaks lines:
// line feed, carriage return (with a line feed after it, one break), and the
// line and paragraph separators. Pango sets "next line" (U+0085) within its
// line, so it is none.
struct LineBreak {
    std::size_t position = std::string_view::npos;
    std::size_t length = 0;
};

// The first line break at or after `from`; position npos when there is none.
LineBreak nextLineBreak(std::string_view text, std::size_t from = 0);

bool endsWithLineBreak(std::string_view text);

} // namespace tavrin::ui
