/*
 * Finds line breaks by comparing the text's bytes, so positions and lengths are byte counts.
 */
#include "toolkit/text/line_breaks.hpp"

namespace tavrin::ui {

namespace {

constexpr std::string_view lineSeparator = "\u2028";
constexpr std::string_view paragraphSeparator = "\u2029";

} // namespace

LineBreak nextLineBreak(std::string_view text, std::size_t from)
{
    for (std::size_t index = from; index < text.size(); ++index) {
        const std::string_view rest = text.substr(index);
        // Tested before the single characters, so that in "a\r\nb" the pair is one break at 1 of
        // length 2.
        if (rest.starts_with("\r\n"))
            return {index, 2};
        if (rest[0] == '\n' || rest[0] == '\r')
            return {index, 1};
        for (const auto separator : {lineSeparator, paragraphSeparator})
            if (rest.starts_with(separator))
                return {index, separator.size()};
    }
    // Also reached when `from` is at or past the end.
    return {};
}

bool endsWithLineBreak(std::string_view text)
{
    for (const std::string_view ending :
         {std::string_view("\n"), std::string_view("\r"), lineSeparator, paragraphSeparator})
        if (text.ends_with(ending))
            return true;
    return false;
}

} // namespace tavrin::ui
