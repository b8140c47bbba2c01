/*
 * Converts an icon between its stored form with a scheme, such as "emoji:🎯", the bare choice a
 * user sees and types, and the glyph that is drawn. iconFromChoice checks a choice and adds the
 * scheme; choiceOfIcon takes it off again. A name counts as a symbol only if materialIconText has
 * a text for it.
 */
#include "app/window/icon_choices.hpp"

#include "core/symbols/system_symbols.hpp"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

constexpr std::string_view symbolScheme = "sf:";
constexpr std::string_view emojiScheme = "emoji:";

bool isDrawableSymbol(std::string_view name)
{
    return materialIconText(name).has_value();
}

// Emoji are outside ASCII; a word of ASCII letters is a symbol name mistyped.
bool looksLikeEmoji(std::string_view text)
{
    // In UTF-8 each byte of a character outside ASCII has its top bit set, so one such byte is
    // required: "🎯" passes, "bok" does not.
    return !text.empty() && std::ranges::any_of(text, [](char byte) { return byte & 0x80; }) &&
           std::ranges::none_of(text, [](char byte) {
               // Unsigned, because as a signed char those bytes would be negative, pass the test
               // below 0x80 and be invalid input for isalnum.
               const auto code = static_cast<unsigned char>(byte);
               return code < 0x80 && (std::isalnum(code) || std::isspace(code));
           });
}

} // namespace

std::vector<std::string_view> drawableSymbolNames()
{
    std::vector<std::string_view> names;
    for (const auto& symbol : systemSymbols())
        names.push_back(symbol.name);
    return names;
}

Result<std::string, EditingFailure> iconFromChoice(std::string_view choice)
{
    if (choice.starts_with(symbolScheme))
        choice.remove_prefix(symbolScheme.size());
    else if (choice.starts_with(emojiScheme))
        choice.remove_prefix(emojiScheme.size());
    // Tested after the scheme is removed, so "sf:" alone is refused like an empty field.
    if (choice.empty())
        return tl::unexpected(EditingFailure{"icon: none is chosen"});
    // The scheme is chosen by what the text is, not by the one typed.
    if (isDrawableSymbol(choice))
        return symbolIcon(choice);
    if (looksLikeEmoji(choice))
        return fmt::format("{}{}", emojiScheme, choice);
    return tl::unexpected(EditingFailure{
        fmt::format("icon: \"{}\" is neither a symbol the widget draws nor an emoji", choice)});
}

std::string symbolIcon(std::string_view name)
{
    return fmt::format("{}{}", symbolScheme, name);
}

std::string choiceOfIcon(std::string_view icon)
{
    // A text with neither scheme comes back unchanged.
    for (auto scheme : {symbolScheme, emojiScheme})
        if (icon.starts_with(scheme))
            return std::string(icon.substr(scheme.size()));
    return std::string(icon);
}

bool usesSymbolFont(std::string_view icon)
{
    return icon.starts_with(symbolScheme) && isDrawableSymbol(icon.substr(symbolScheme.size()));
}

std::string iconGlyph(std::string_view icon)
{
    // A symbol that cannot be drawn gives an empty glyph, not its name.
    if (icon.starts_with(symbolScheme))
        return materialIconText(icon.substr(symbolScheme.size())).value_or("");
    return choiceOfIcon(icon);
}

} // namespace tavrin::app
