#pragma once

#include <optional>
#include <string>
#include <string_view>

// File names and paths are bytes, not text: one may hold a newline, an escape
// sequence or bytes that are not UTF-8. These are the one form in which every
// program shows or stores them, so that nothing is lost and nothing shown can
// pass for something else.
namespace tavrin {

[[nodiscard]] bool isUtf8(std::string_view bytes);

// For a terminal or a log line: UTF-8 text as it is, except that a backslash
// is doubled and a control character (C0, DEL or C1) or a byte that is not
// part of UTF-8 becomes \xHH, one escape a byte.
[[nodiscard]] std::string escapedForDisplay(std::string_view bytes);

// For a message that may quote a name: escapes as above but leaves
// backslashes alone, so that a message stays one line and readable.
[[nodiscard]] std::string withControlsEscaped(std::string_view message);

// For a JSON string: each byte that is not part of UTF-8 becomes U+FFFD. Not
// lossless; store base64Encoded beside it when !isUtf8.
[[nodiscard]] std::string withReplacementCharacters(std::string_view bytes);

// RFC 4648 base64 with padding.
[[nodiscard]] std::string base64Encoded(std::string_view bytes);
// None for anything that is not canonical padded base64.
[[nodiscard]] std::optional<std::string> base64Decoded(std::string_view text);

} // namespace tavrin
