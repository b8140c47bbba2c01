/*
 * Works out text sizes by arithmetic alone: characters are counted, and the counts become widths
 * and heights at the very end. Measuring splits the text into paragraphs at line breaks, wraps
 * each into line lengths when there is a wrapping width, then applies the line limit to all the
 * lines together. Nothing is kept between calls but the two factors given at construction.
 */
#include "toolkit/text/fixed_text_measurer.hpp"

#include "toolkit/text/line_breaks.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavrin::ui {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes of "é" count
// once.
std::size_t codePoints(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

// Gives at least one part, and an empty part between neighbouring separators, so that wrapping
// still counts every space. The parts are views into `text`.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                         : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The text between line breaks.
std::vector<std::string_view> paragraphs(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto lineBreak = nextLineBreak(text, start);
        if (lineBreak.position == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, lineBreak.position - start));
        start = lineBreak.position + lineBreak.length;
    }
}

// Line lengths in characters of one paragraph wrapped greedily at spaces.
// Returns whether a word had to be broken.
bool wrapParagraph(std::string_view paragraph, std::size_t lineCapacity,
                   std::vector<std::size_t>& lines)
{
    bool broken = false;
    std::size_t current = 0;
    bool lineOpen = false;
    for (auto word : split(paragraph, ' ')) {
        auto length = codePoints(word);
        if (lineOpen && current + 1 + length <= lineCapacity) {
            current += 1 + length;
            continue;
        }
        if (lineOpen)
            lines.push_back(current);
        // lineCapacity must be at least 1, or this loop would not end. At capacity 5, "ab" and
        // then an 11-character word give lines of 2, 5, 5 and 1; a word of exactly 10 leaves its
        // last 5 in `current` rather than an empty line.
        while (length > lineCapacity) {
            lines.push_back(lineCapacity);
            length -= lineCapacity;
            broken = true;
        }
        current = length;
        lineOpen = true;
    }
    lines.push_back(current);
    return broken;
}

} // namespace

FixedTextMeasurer::FixedTextMeasurer(double characterWidth, double lineHeight)
    : m_characterWidth(characterWidth)
    , m_lineHeight(lineHeight)
{
}

TextMeasurement FixedTextMeasurer::measure(const TextRequest& request) const
{
    const double characterWidth = m_characterWidth * request.font.size;
    // The small addend keeps a quotient that lands just under a whole number, as 0.3 / 0.1 does in
    // doubles, from losing a character.
    const std::size_t capacity =
        request.wrapWidth
            ? std::max<std::size_t>(
                  1, std::size_t(std::floor(*request.wrapWidth / characterWidth + 1e-9)))
            : std::size_t(-1);

    std::vector<std::size_t> lines;
    // Where each paragraph's lines begin in `lines`.
    std::vector<std::size_t> paragraphStarts;
    bool wordBroken = false;
    for (auto paragraph : paragraphs(request.text)) {
        paragraphStarts.push_back(lines.size());
        // The call stands first so that || cannot skip it, and the lines it appends, once a word
        // was broken.
        if (request.wrapWidth)
            wordBroken = wrapParagraph(paragraph, capacity, lines) || wordBroken;
        else
            lines.push_back(codePoints(paragraph));
    }

    bool truncated = false;
    const auto limit = std::size_t(request.maxLines);
    if (request.maxLines > 0 && lines.size() > limit) {
        truncated = true;
        const bool paragraphGoesOn = std::find(paragraphStarts.begin(), paragraphStarts.end(),
                                               limit) == paragraphStarts.end();
        lines.resize(limit);
        // The last line kept takes the rest of its paragraph, cut to fit with
        // its ellipsis.
        auto& last = lines.back();
        last = !request.wrapWidth ? last + 1
               : paragraphGoesOn  ? capacity
                                  : std::min(last + 1, capacity);
    }
    // There is at least one line here: even an empty text is one paragraph, and a limit applied is
    // at least 1.
    const auto widest = *std::max_element(lines.begin(), lines.end());
    return {
        {double(widest) * characterWidth, double(lines.size()) * m_lineHeight * request.font.size},
        int(lines.size()),
        truncated,
        wordBroken};
}

Size FixedTextMeasurer::measureSymbol(std::string_view, double pointSize) const
{
    return {pointSize, pointSize};
}

} // namespace tavrin::ui
