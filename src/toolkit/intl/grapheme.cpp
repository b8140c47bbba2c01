#include "toolkit/intl/grapheme.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace tavrin {
namespace {

bool isAscii(char byte)
{
    return static_cast<unsigned char>(byte) < 0x80;
}

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Whether a character ends between the ASCII character `previous` and the
// code point at `offset`. Told by the rules of UAX #29 without a break
// iterator, whose making is most of the cost of a short text: a character
// ends after every ASCII character but CR before LF, unless the next code
// point extends it (GB9, GB9a); no rule that joins more looks back past an
// ASCII character.
bool endsAfterAscii(char previous, std::string_view text, std::size_t offset)
{
    if (previous == '\r')
        return text[offset] != '\n';
    const auto code = static_cast<unsigned char>(previous);
    if (code < 0x20 || code == 0x7F) // GB4: after a control
        return true;
    if (isAscii(text[offset]))
        return true;
    constexpr std::size_t longestCodePoint = 4;
    const auto rest = static_cast<std::int32_t>(std::min(text.size() - offset, longestCodePoint));
    std::int32_t index = 0;
    UChar32 next = 0;
    U8_NEXT(text.data() + offset, index, rest, next);
    // Ill-formed bytes are read as U+FFFD, which extends nothing.
    if (next < 0)
        return true;
    const auto kind = u_getIntPropertyValue(next, UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind != U_GCB_EXTEND && kind != U_GCB_ZWJ && kind != U_GCB_SPACING_MARK;
}

// Boundaries of the characters of one text, walked from its start. ICU's
// break iterator is made only once a boundary needs it.
class CharacterBoundaries {
public:
    explicit CharacterBoundaries(std::string_view utf8)
        : m_text(utf8)
    {
    }

    // The byte offset of the next boundary, or nullopt past the end.
    std::optional<std::size_t> next()
    {
        if (m_position >= m_text.size()) {
            return std::nullopt;
        }
        const std::size_t after = m_position + 1;
        if (isAscii(m_text[m_position]) &&
            (after == m_text.size() || endsAfterAscii(m_text[m_position], m_text, after))) {
            m_position = after;
        } else if (iterator()) {
            const std::int32_t boundary =
                m_iterator->following(static_cast<std::int32_t>(m_position));
            m_position = boundary == icu::BreakIterator::DONE ? m_text.size()
                                                              : static_cast<std::size_t>(boundary);
        } else {
            do {
                ++m_position;
            } while (m_position < m_text.size() && isContinuationByte(m_text[m_position]));
        }
        return m_position;
    }

    bool isBoundary(std::size_t offset)
    {
        if (offset == 0 || offset >= m_text.size()) {
            return offset <= m_text.size();
        }
        if (isAscii(m_text[offset - 1])) {
            return endsAfterAscii(m_text[offset - 1], m_text, offset);
        }
        if (iterator()) {
            return m_iterator->isBoundary(static_cast<std::int32_t>(offset));
        }
        return !isContinuationByte(m_text[offset]);
    }

private:
    // ICU's character iterator over the text, made at the first call; null
    // when ICU cannot make one or answers offsets too small for the text,
    // and the text is then walked by code points.
    icu::BreakIterator* iterator()
    {
        if (m_triedIterator) {
            return m_iterator.get();
        }
        m_triedIterator = true;
        if (m_text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            return nullptr;
        }
        UErrorCode status = U_ZERO_ERROR;
        m_utext.adoptInstead(utext_openUTF8(nullptr, m_text.data(),
                                            static_cast<std::int64_t>(m_text.size()), &status));
        if (U_FAILURE(status)) {
            return nullptr;
        }
        m_iterator.reset(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !m_iterator) {
            m_iterator.reset();
            return nullptr;
        }
        m_iterator->setText(m_utext.getAlias(), status);
        if (U_FAILURE(status)) {
            m_iterator.reset();
        }
        return m_iterator.get();
    }

    std::string_view m_text;
    std::size_t m_position = 0;
    bool m_triedIterator = false;
    icu::LocalUTextPointer m_utext;
    std::unique_ptr<icu::BreakIterator> m_iterator;
};

} // namespace

std::size_t characterCount(std::string_view utf8)
{
    CharacterBoundaries boundaries(utf8);
    std::size_t count = 0;
    while (boundaries.next()) {
        ++count;
    }
    return count;
}

std::string_view dropLeadingCharacters(std::string_view utf8, std::size_t count)
{
    CharacterBoundaries boundaries(utf8);
    std::size_t offset = 0;
    for (std::size_t dropped = 0; dropped < count; ++dropped) {
        const auto boundary = boundaries.next();
        if (!boundary) {
            return utf8.substr(utf8.size());
        }
        offset = *boundary;
    }
    return utf8.substr(offset);
}

bool hasCharacterPrefix(std::string_view utf8, std::string_view prefix)
{
    if (!utf8.starts_with(prefix)) {
        return false;
    }
    // A boundary depends only on the text up to the code point after it, so
    // the boundaries inside the prefix are the prefix's own; only its end
    // needs checking.
    return CharacterBoundaries(utf8).isBoundary(prefix.size());
}

} // namespace tavrin
