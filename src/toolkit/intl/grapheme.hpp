#pragma once

#include <cstddef>
#include <string_view>

namespace tavrin {

// User-perceived characters (extended grapheme clusters, ICU's character break
// rules) of UTF-8 text. A flag, a family joined by zero-width joiners, an emoji
// with its skin tone, a letter with its combining marks: each is one
// character. Ill-formed bytes never fail; each ill-formed sequence counts as
// one replacement character.

std::size_t characterCount(std::string_view utf8);

// The text after its first `count` characters; empty when it has no more.
std::string_view dropLeadingCharacters(std::string_view utf8, std::size_t count);

// Whether the text begins with the characters of `prefix`, compared character
// by character: "emoji:" followed by a combining mark does not begin with
// "emoji:", because the mark belongs to the colon's character. Characters are
// compared by their code points, not by canonical equivalence.
bool hasCharacterPrefix(std::string_view utf8, std::string_view prefix);

} // namespace tavrin
