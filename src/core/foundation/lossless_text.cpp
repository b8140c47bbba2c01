/*
 * Makes arbitrary bytes representable as text: escaped, with replacement characters, or as base64,
 * which can be decoded again. The UTF-8 functions walk their input through forEachSequence, which
 * uses sequenceLength to cut it into well-formed sequences and single stray bytes; they differ in
 * what they do with each piece. The base64 pair works separately, on groups of three bytes and
 * four characters.
 */
#include "core/foundation/lossless_text.hpp"

#include <algorithm>
#include <cstdint>

namespace tavrin {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";
constexpr std::string_view base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char base64Padding = '=';

constexpr unsigned char firstNonControl = 0x20;
constexpr unsigned char deleteCharacter = 0x7F;
// U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8; a terminal
// may take C2 9B for the start of an escape sequence.
constexpr unsigned char c1Lead = 0xC2;
constexpr unsigned char lastC1Trail = 0x9F;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of bytes (the
// table of Unicode 15, 3.9: no overlong forms, no surrogates, nothing beyond
// U+10FFFF), or 0 when the first byte does not start one.
std::size_t sequenceLength(std::string_view bytes)
{
    auto at = [&](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
    // Reads the first byte unchecked, so `bytes` must not be empty; forEachSequence calls this
    // only while something is left.
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // Only the second byte's range depends on the lead: E0 and F0 raise its start against overlong
    // forms, ED lowers its end against surrogates, and F4 lowers it to stay within U+10FFFF. ED A0
    // 80 gives 0, as A0 is above 9F.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else
        return 0;
    // The size is tested first, so nothing past the end is read; a sequence cut off by the end
    // gives 0.
    if (bytes.size() < length || at(1) < secondLow || at(1) > secondHigh)
        return 0;
    for (std::size_t index = 2; index < length; ++index)
        if (!isContinuation(at(index)))
            return 0;
    return length;
}

bool isControl(std::string_view sequence)
{
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1)
        return lead < firstNonControl || lead == deleteCharacter;
    // Needs no lower bound, as the second byte of a well-formed pair is at least 80. C2 9B is a
    // control, C2 A0 is not.
    return sequence.size() == 2 && lead == c1Lead &&
           static_cast<unsigned char>(sequence[1]) <= lastC1Trail;
}

void appendHexEscape(std::string& text, unsigned char byte)
{
    constexpr std::string_view digits = "0123456789abcdef";
    text += "\\x";
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
}

// Calls each(sequence, wellFormed) for every UTF-8 sequence and every stray
// byte, in order.
template <typename Each> void forEachSequence(std::string_view bytes, Each&& each)
{
    while (!bytes.empty()) {
        const std::size_t length = sequenceLength(bytes);
        // A stray byte is passed on alone, so the walk advances and starts afresh at the next
        // byte: C3 28 gives a stray C3, then "(".
        each(bytes.substr(0, length == 0 ? 1 : length), length != 0);
        bytes.remove_prefix(length == 0 ? 1 : length);
    }
}

std::string escaped(std::string_view bytes, bool doubleBackslashes)
{
    std::string text;
    text.reserve(bytes.size());
    forEachSequence(bytes, [&](std::string_view sequence, bool wellFormed) {
        // Doubling keeps a backslash from the input apart from one that begins an escape; without
        // it, a literal \x1b and the byte 1B read the same.
        if (doubleBackslashes && sequence == "\\")
            text += "\\\\";
        else if (!wellFormed || isControl(sequence))
            for (char byte : sequence)
                appendHexEscape(text, static_cast<unsigned char>(byte));
        else
            text += sequence;
    });
    return text;
}

} // namespace

bool isUtf8(std::string_view bytes)
{
    // Stays true for empty input; one stray byte makes it false for good.
    bool wellFormed = true;
    forEachSequence(bytes, [&](std::string_view, bool sequenceIsWellFormed) {
        wellFormed = wellFormed && sequenceIsWellFormed;
    });
    return wellFormed;
}

std::string escapedForDisplay(std::string_view bytes)
{
    return escaped(bytes, true);
}

std::string withControlsEscaped(std::string_view message)
{
    return escaped(message, false);
}

std::string withReplacementCharacters(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    forEachSequence(bytes, [&](std::string_view sequence, bool wellFormed) {
        // Each stray byte gets its own replacement, so a cut-off E2 82 becomes two of them, and
        // the text may outgrow what was reserved.
        text += wellFormed ? sequence : replacementCharacter;
    });
    return text;
}

std::string base64Encoded(std::string_view bytes)
{
    std::string text;
    // Four characters for each group of three begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t index = 0; index < 3; ++index)
            group =
                (group << 8) | (index < count ? static_cast<unsigned char>(bytes[at + index]) : 0U);
        // `count` bytes fill count + 1 characters, and padding takes the rest. The single byte
        // 0x41 makes the group 0x410000 and the text "QQ==".
        for (std::size_t index = 0; index < 4; ++index)
            text +=
                index <= count ? base64Alphabet[(group >> (18 - 6 * index)) & 0x3F] : base64Padding;
    }
    return text;
}

std::optional<std::string> base64Decoded(std::string_view text)
{
    // Padding may not be left off. Empty text passes and decodes to an empty string, not to none.
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        std::uint32_t group = 0;
        std::size_t padding = 0;
        for (std::size_t index = 0; index < 4; ++index) {
            const char character = text[at + index];
            std::size_t value = 0;
            // Padding counts only in the last two places of the last group; elsewhere "=" is
            // looked up in the alphabet and refused. In "QQ=A" the "A" is refused because padding
            // came before it.
            if (character == base64Padding && last && index >= 2) {
                ++padding;
            } else {
                value = base64Alphabet.find(character);
                if (value == std::string_view::npos || padding != 0)
                    return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // "QQ==" has two padding characters and gives one byte, 0x41; "QR==" leaves 0x1000 in the
        // low 16 bits and is refused.
        const std::size_t count = 3 - padding;
        // The bits that padding leaves over must be zero, so that one text
        // stands for one sequence of bytes.
        if ((group & ((1U << (8 * padding)) - 1)) != 0)
            return std::nullopt;
        for (std::size_t index = 0; index < count; ++index)
            bytes += static_cast<char>((group >> (16 - 8 * index)) & 0xFF);
    }
    return bytes;
}

} // namespace tavrin
