/*
 * Turns the bytes of a compiled gettext catalogue into a table of offsets and answers lookups from
 * it. parse checks size, byte order, revision and each table entry before it gives a catalogue
 * back, so translation can cut strings out of m_contents without checking bounds again. load only
 * adds the reading of the file. The text itself is judged at lookup: plural entries are cut at the
 * first NUL, and the translation found must be UTF-8.
 */
#include "core/foundation/message_catalog.hpp"

#include "core/foundation/file_reading.hpp"

#include <utility>

namespace tavrin {

namespace {

// The number as Reader builds it, lowest byte first: a file starting de 12 04 95 gives magic, one
// starting 95 04 12 de gives swappedMagic and needs every word swapped.
constexpr std::uint32_t magic = 0x950412de;
constexpr std::uint32_t swappedMagic = 0xde120495;
constexpr std::size_t headerSize = 28;
// Our catalogues are a few kilobytes; a larger file is not one of them.
constexpr std::size_t largestCatalog = 4 * 1024 * 1024;

class Reader {
public:
    Reader(std::string_view bytes, bool swapped)
        : m_bytes(bytes)
        , m_swapped(swapped)
    {
    }

    std::optional<std::uint32_t> word(std::uint64_t offset) const
    {
        if (offset + 4 > m_bytes.size())
            return std::nullopt;
        auto byte = [&](std::uint64_t index) {
            return std::uint32_t(std::uint8_t(m_bytes[index]));
        };
        std::uint32_t value =
            byte(offset) | byte(offset + 1) << 8 | byte(offset + 2) << 16 | byte(offset + 3) << 24;
        return m_swapped ? __builtin_bswap32(value) : value;
    }

    // A string table entry: its bytes must lie inside the file and be followed by NUL.
    bool holdsString(std::uint32_t offset, std::uint32_t length) const
    {
        // Added in 64 bits, since two 32-bit values could wrap to a small end. Offset 28 and
        // length 5 end at 33, where the NUL must stand, so the file needs at least 34 bytes.
        std::uint64_t end = std::uint64_t(offset) + length;
        return end < m_bytes.size() && m_bytes[end] == '\0';
    }

private:
    std::string_view m_bytes;
    bool m_swapped;
};

bool isValidUTF8(std::string_view text)
{
    std::size_t index = 0;
    while (index < text.size()) {
        auto lead = std::uint8_t(text[index]);
        std::size_t length;
        std::uint32_t codePoint;
        if (lead < 0x80) {
            ++index;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (index + length > text.size())
            return false;
        for (std::size_t next = 1; next < length; ++next) {
            auto continuation = std::uint8_t(text[index + next]);
            if ((continuation & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            codePoint = codePoint << 6 | (continuation & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
            return false;
        index += length;
    }
    return true;
}

// Up to the first NUL: a plural entry holds its forms one after another.
std::string_view firstForm(std::string_view text)
{
    // Without a NUL, find gives npos and the whole text stays.
    return text.substr(0, text.find('\0'));
}

} // namespace

std::optional<MessageCatalog> MessageCatalog::parse(std::string contents)
{
    // The lower bound is what lets the header words below be dereferenced without a check.
    if (contents.size() < headerSize || contents.size() > largestCatalog)
        return std::nullopt;
    Reader probe(contents, false);
    std::uint32_t found = *probe.word(0);
    if (found != magic && found != swappedMagic)
        return std::nullopt;
    Reader reader(contents, found == swappedMagic);

    // Major revisions 0 and 1 share the tables read here.
    std::uint32_t revision = *reader.word(4);
    if (revision >> 16 > 1)
        return std::nullopt;
    std::uint64_t count = *reader.word(8);
    std::uint64_t originals = *reader.word(12);
    std::uint64_t translations = *reader.word(16);
    if (originals + count * 8 > contents.size() || translations + count * 8 > contents.size())
        return std::nullopt;

    MessageCatalog catalog;
    // The table checks hold count to 4 MiB / 8 = 524288 entries, so a wrong header cannot ask for
    // a huge reserve.
    catalog.m_entries.reserve(count);
    for (std::uint64_t index = 0; index < count; ++index) {
        // In the file each length comes before its offset; Entry takes the offset first.
        Entry entry{*reader.word(originals + index * 8 + 4), *reader.word(originals + index * 8),
                    *reader.word(translations + index * 8 + 4),
                    *reader.word(translations + index * 8)};
        if (!reader.holdsString(entry.originalOffset, entry.originalLength) ||
            !reader.holdsString(entry.translationOffset, entry.translationLength))
            return std::nullopt;
        catalog.m_entries.push_back(entry);
    }
    // Moved only after the loop, because reader views contents. Entries are offsets, not views, so
    // they stay right.
    catalog.m_contents = std::move(contents);
    return catalog;
}

std::optional<MessageCatalog> MessageCatalog::load(const std::filesystem::path& path)
{
    auto contents = readRegularFile(path, largestCatalog);
    if (!contents)
        return std::nullopt;
    return parse(std::move(*contents));
}

// Searches in table order, and the first entry with a matching singular form decides, even when
// its translation is unusable. The view returned points into m_contents and must not outlive the
// catalogue.
std::optional<std::string_view> MessageCatalog::translation(std::string_view messageID) const
{
    // The empty ID names the catalogue's header, which is no message.
    if (messageID.empty())
        return std::nullopt;
    std::string_view bytes = m_contents;
    for (const Entry& entry : m_entries) {
        std::string_view original = bytes.substr(entry.originalOffset, entry.originalLength);
        if (firstForm(original) != messageID)
            continue;
        std::string_view text =
            firstForm(bytes.substr(entry.translationOffset, entry.translationLength));
        if (text.empty() || !isValidUTF8(text))
            return std::nullopt;
        return text;
    }
    return std::nullopt;
}

} // namespace tavrin
