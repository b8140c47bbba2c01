/*
 * Shortens a text to a number of lines by asking Pango where its lines start, then rebuilding the
 * string. The start of the last line kept splits the text: what comes before is copied, and the
 * rest of that paragraph is cut by a binary search over the places where a cut is allowed. The
 * same layout serves for counting lines and for measuring candidates, so each step overwrites what
 * the one before set.
 */
#include "toolkit/text/line_limited_text.hpp"

#include "toolkit/text/line_breaks.hpp"
#include "toolkit/text/pango_text.hpp"

#include <vector>

namespace tavrin::ui {

namespace {

constexpr std::string_view ellipsis = "\u2026";

double lineWidth(PangoLayout* layout, std::string_view text)
{
    setLayoutText(layout, text);
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    return double(logical.width) / PANGO_SCALE;
}

// Byte offsets in `text` where a cut leaves whole characters as the reader sees them.
std::vector<std::size_t> cutPositions(PangoLayout* layout, std::string_view text)
{
    setLayoutText(layout, text);
    gint count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &count);
    std::vector<std::size_t> positions;
    const char* start = text.data();
    const char* character = start;
    // Pango gives one attribute more than there are characters, for the end of the text, so the
    // whole text is a position too. The pointer stops at the end and does not step past it.
    for (gint index = 0; index < count; ++index) {
        if (attributes[index].is_cursor_position)
            positions.push_back(std::size_t(character - start));
        if (character < start + text.size())
            character = g_utf8_next_char(character);
    }
    return positions;
}

// The longest start of `rest` that fits on one line of `width` with the ellipsis after it.
std::string cutToWidth(PangoLayout* layout, std::string_view rest, std::optional<double> width)
{
    if (!width)
        return std::string(rest).append(ellipsis);
    // Without a width nothing wraps, so lineWidth sees each candidate as one line.
    pango_layout_set_width(layout, -1);
    // Taken before the search, because `fits` replaces the layout's text.
    const auto positions = cutPositions(layout, rest);
    std::string candidate;
    auto fits = [&](std::size_t length) {
        candidate.assign(rest.substr(0, length)).append(ellipsis);
        return lineWidth(layout, candidate) <= *width;
    };
    // `low` is the longest cut known to fit, `high` the shortest known not to. With positions 0 to
    // 4 and room for two characters, the search tries 2, then 3, and keeps 2. Position `low` = 0
    // is not tried: the ellipsis stays even where it alone is too wide.
    std::size_t low = 0;
    std::size_t high = positions.size();
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (fits(positions[middle]))
            low = middle;
        else
            high = middle;
    }
    const std::size_t length = positions.empty() ? 0 : positions[low];
    return std::string(rest.substr(0, length)).append(ellipsis);
}

} // namespace

std::optional<std::string> textWithinLineLimit(PangoLayout* layout, const TextRequest& request)
{
    const std::string_view text = request.text;
    // Pango's own limit must be off, or the count would leave out the lines it hides.
    pango_layout_set_height(layout, -1);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    if (pango_layout_get_line_count(layout) <= request.maxLines)
        return std::nullopt;

    // For "ab\ncd\nef" and a limit of 2 this is byte 3: "ab\n" is kept, "cd" is cut to fit, and
    // the result is "ab\ncd…". The limit must be positive.
    const auto start =
        std::size_t(pango_layout_get_line_readonly(layout, request.maxLines - 1)->start_index);
    std::string shown(text.substr(0, start));
    // The last line kept becomes a paragraph of its own, so it starts on a new line.
    if (!shown.empty() && !endsWithLineBreak(shown))
        shown.push_back('\n');
    const auto end = nextLineBreak(text, start).position;
    const auto rest = text.substr(start, end == std::string_view::npos ? end : end - start);
    shown += cutToWidth(layout, rest, request.wrapWidth);
    return shown;
}

} // namespace tavrin::ui
