/*
 * Counts text settings through a thread-local pointer to the open tally: the constructor claims it
 * if it is free, the static note() adds to whichever tally it points at, and the destructor
 * releases it. The queries then group the counted keys by text and face.
 */
#include "toolkit/text/shaping_tally.hpp"

namespace tavrin::ui {
namespace {

thread_local ShapingTally* openTally = nullptr;

// The family and weight, without the size.
std::string faceName(const PangoFontDescription* font)
{
    // The layout owns its description, so the size is unset on a copy; that copy and the string
    // made from it are freed here.
    PangoFontDescription* face = pango_font_description_copy(font);
    pango_font_description_unset_fields(face, PANGO_FONT_MASK_SIZE);
    char* name = pango_font_description_to_string(face);
    std::string copied(name);
    g_free(name);
    pango_font_description_free(face);
    return copied;
}

} // namespace

ShapingTally::ShapingTally()
{
    if (!openTally) {
        openTally = this;
        m_open = true;
    }
}

ShapingTally::~ShapingTally()
{
    // An inner tally never claimed the pointer, so it must not clear the outer one's.
    if (m_open)
        openTally = nullptr;
}

void ShapingTally::note(PangoLayout* layout)
{
    if (!openTally)
        return;
    ++openTally->m_settings;
    const PangoFontDescription* font = pango_layout_get_font_description(layout);
    ++openTally->m_counts[{pango_layout_get_text(layout), font ? faceName(font) : std::string(),
                           font ? pango_font_description_get_size(font) : 0,
                           pango_layout_get_width(layout)}];
}

std::map<ShapingTally::TextInFont, std::set<int>> ShapingTally::sizesByText() const
{
    std::map<TextInFont, std::set<int>> sizes;
    // Settings that differ only in wrapping width fall together here, since the set keeps each
    // size once.
    for (const auto& [key, count] : m_counts)
        sizes[{std::get<0>(key), std::get<1>(key)}].insert(std::get<2>(key));
    return sizes;
}

std::size_t ShapingTally::textsSetAtSeveralSizes() const
{
    std::size_t texts = 0;
    for (const auto& [text, sizes] : sizesByText())
        texts += sizes.size() > 1 ? 1 : 0;
    return texts;
}

std::size_t ShapingTally::settingsOfTextsAtSeveralSizes() const
{
    const auto sizes = sizesByText();
    std::size_t settings = 0;
    // Weighted by count: a text set three times at one size and twice at another adds 5 here, but
    // 1 to textsSetAtSeveralSizes().
    for (const auto& [key, count] : m_counts)
        settings += sizes.at({std::get<0>(key), std::get<1>(key)}).size() > 1 ? count : 0;
    return settings;
}

} // namespace tavrin::ui
