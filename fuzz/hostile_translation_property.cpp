/*
 * Feeds the input to the widget's string formatting as if a translator had written it. The input
 * is packed into a catalogue as the translation of three format keys, and each text shown must
 * then be either that translation, formatted as printf would, or the key itself. checkFormatted
 * also tries the translation directly, with two arguments and with one. Last, the raw input is
 * parsed as a catalogue of its own; those results are dropped, so that pass can only catch a crash
 * or a hang.
 */
#include "fuzz/properties.hpp"

#include "core/strings/widget_strings.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <vector>

namespace tavrin::fuzzing {

namespace {

using WidgetStrings::Localization;

constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
// Small values, then the two extremes, which give the longest numbers with and without a sign,
// then a negative beside zero. The pass over the raw catalogue picks the second pair by index, so
// the order counts.
constexpr std::array<std::array<std::int64_t, 2>, 3> argumentPairs{
    {{2, 4}, {smallest, largest}, {-1, 0}}};

void appendWord(std::string& bytes, std::uint32_t value)
{
    // Lowest byte first, whatever the machine's own order: 0x950412de goes out as DE 12 04 95.
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((value >> shift) & 0xFF);
}

// A catalogue as msgfmt writes one, translating every format key as `text`.
std::string catalogTranslatingFormatKeys(std::string_view text)
{
    // Sorted, as a catalogue's originals are.
    const std::array<std::string_view, 3> keys{"widget.minutes %lld %lld", "widget.more %lld",
                                               "widget.progress %lld %lld"};
    const std::uint32_t count = keys.size();
    // Seven header words take 28 bytes, and each table spends 8 bytes on a key, a length and an
    // offset. With three keys the table of translations starts at 52 and the strings at 76, so the
    // first key lies at 76 and the second, after 24 characters and a NUL, at 101.
    const std::uint32_t originals = 28, translations = originals + 8 * count;
    std::string strings;
    std::vector<std::uint32_t> originalOffsets, translationOffsets;
    const std::uint32_t stringsStart = translations + 8 * count;
    for (auto key : keys) {
        originalOffsets.push_back(stringsStart + std::uint32_t(strings.size()));
        strings.append(key).push_back('\0');
    }
    for (std::size_t index = 0; index < keys.size(); ++index) {
        translationOffsets.push_back(stringsStart + std::uint32_t(strings.size()));
        strings.append(text).push_back('\0');
    }
    std::string bytes;
    for (std::uint32_t word : {0x950412deu, 0u, count, originals, translations, 0u, 0u})
        appendWord(bytes, word);
    for (std::size_t index = 0; index < keys.size(); ++index) {
        appendWord(bytes, std::uint32_t(keys[index].size()));
        appendWord(bytes, originalOffsets[index]);
    }
    for (std::size_t index = 0; index < keys.size(); ++index) {
        // The length leaves out the closing NUL, though the offsets make room for it. NULs inside
        // the input are counted and go in whole.
        appendWord(bytes, std::uint32_t(text.size()));
        appendWord(bytes, translationOffsets[index]);
    }
    return bytes + strings;
}

// The format with "ll" on every conversion that has no length: an argument
// is always formatted whole, whatever length a translation writes.
std::string withWholeArguments(std::string_view format)
{
    std::string result;
    for (std::size_t position = 0; position < format.size();) {
        char c = format[position++];
        result += c;
        if (c != '%')
            continue;
        // Flags, width, precision and a position such as "1$" are copied first, as the length goes
        // after them: "%5d" becomes "%5lld", while "%ld" and "%%" stay as they are.
        while (position < format.size() &&
               std::string_view("0123456789$-+ .").find(format[position]) != std::string_view::npos)
            result += format[position++];
        if (position < format.size() && format[position] != '%' && format[position] != 'l' &&
            format[position] != 'j')
            result += "ll";
        // Taking the character here keeps the second % of "%%" from starting a conversion of its
        // own.
        if (position < format.size())
            result += format[position++];
    }
    return result;
}

// The C library's printf of the same format, the reference for every format
// the guard lets through.
std::string printed(const std::string& givenFormat, std::int64_t first, std::int64_t second)
{
    // Both values are passed each time, and printf ignores those its format does not use. A format
    // asking for more, or for another type, would be undefined behaviour, so only the keys and
    // formats that WidgetStrings::formatted has accepted may come here. The first snprintf
    // measures, the second writes, and the resize drops the NUL.
    const std::string format = withWholeArguments(givenFormat);
    auto a = static_cast<long long>(first), b = static_cast<long long>(second);
    int length = std::snprintf(nullptr, 0, format.c_str(), a, b);
    if (length < 0)
        return "(printf failed)";
    std::string text(std::size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), a, b);
    text.resize(std::size_t(length));
    return text;
}

Violation checkFormatted(const std::string& format, std::span<const std::int64_t> arguments)
{
    auto text = WidgetStrings::formatted(format, arguments);
    // A refusal is a valid outcome, and returning here also keeps the refused format away from
    // printf.
    if (!text)
        return std::nullopt;
    auto expected = printed(format, arguments[0], arguments.size() > 1 ? arguments[1] : 0);
    if (*text != expected)
        return "\"" + format + "\" formats as \"" + *text + "\", printf gives \"" + expected + "\"";
    return std::nullopt;
}

} // namespace

Violation checkHostileTranslation(std::string_view input)
{
    // A catalogue string ends at its first NUL, as printf's format does.
    const std::string translation(input.substr(0, input.find('\0')));
    auto catalog = MessageCatalog::parse(catalogTranslatingFormatKeys(input));
    if (!catalog)
        return "a well-formed catalogue does not parse";
    const Localization localization{"xx", std::move(catalog)};

    for (auto [first, second] : argumentPairs) {
        const std::array both{first, second};
        const std::array one{first};
        if (auto violation = checkFormatted(translation, both))
            return violation;
        if (auto violation = checkFormatted(translation, one))
            return violation;

        struct Use {
            std::string key;
            std::string text;
            // A view of `both` or `one`, which live until the end of this pass.
            std::span<const std::int64_t> arguments;
        };
        const Use uses[] = {
            {"widget.progress %lld %lld", WidgetStrings::progress(first, second, localization),
             both},
            {"widget.more %lld", WidgetStrings::more(first, localization), one},
            {"widget.minutes %lld %lld", WidgetStrings::minutes(first, second, localization), both},
        };
        for (const auto& use : uses) {
            auto fallback = printed(use.key, first, second);
            if (use.text == fallback)
                continue;
            // Text that differs from the key's own must be exactly what the translation gives for
            // these arguments. If the translation is refused, the key was the only right answer.
            auto accepted = WidgetStrings::formatted(translation, use.arguments);
            if (!accepted || use.text != *accepted)
                return "\"" + use.key + "\" shows \"" + use.text +
                       "\", neither the translation nor the key";
        }
    }

    // The input itself as a catalogue file, as a hostile bundle would ship it.
    if (auto hostile = MessageCatalog::parse(std::string(input)))
        for (const char* key : {"widget.progress %lld %lld", "widget.more %lld", "widget.today"})
            if (auto text = hostile->translation(key))
                (void)WidgetStrings::formatted(*text, argumentPairs[1]);
    return std::nullopt;
}

} // namespace tavrin::fuzzing
