#include "toolkit/intl/grapheme.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace tavrin {
namespace {

// Boundaries of the characters of one text, walked from its start.
class CharacterBoundaries {
public:
    explicit CharacterBoundaries(std::string_view utf8)
        : m_text(utf8)
    {
        // ICU answers offsets as 32-bit integers; longer text is walked by
        // code points instead, as it is if ICU has no break data.
        if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            return;
        }
        UErrorCode status = U_ZERO_ERROR;
        m_utext.adoptInstead(
            utext_openUTF8(nullptr, utf8.data(), static_cast<std::int64_t>(utf8.size()), &status));
        if (U_FAILURE(status)) {
            return;
        }
        m_iterator.reset(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !m_iterator) {
            m_iterator.reset();
            return;
        }
        m_iterator->setText(m_utext.getAlias(), status);
        if (U_FAILURE(status)) {
            m_iterator.reset();
        }
    }

    // The byte offset of the next boundary, or nullopt past the end.
    std::optional<std::size_t> next()
    {
        if (m_position >= m_text.size()) {
            return std::nullopt;
        }
        if (m_iterator) {
            const std::int32_t boundary = m_iterator->next();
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
        if (m_iterator) {
            return m_iterator->isBoundary(static_cast<std::int32_t>(offset));
        }
        return !isContinuationByte(m_text[offset]);
    }

private:
    static bool isContinuationByte(char byte)
    {
        return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
    }

    std::string_view m_text;
    std::size_t m_position = 0;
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
