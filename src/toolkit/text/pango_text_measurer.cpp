#include "toolkit/text/pango_text_measurer.hpp"

#include "toolkit/text/line_breaks.hpp"
#include "toolkit/text/pango_text.hpp"

#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace tavrin::ui {
namespace {

// Whether a line begins where no line break is allowed, inside a word.
bool breaksInsideWord(PangoLayout* layout)
{
    if (pango_layout_get_line_count(layout) < 2)
        return false;
    gint attributeCount = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &attributeCount);
    const char* text = pango_layout_get_text(layout);
    for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
        const auto start = static_cast<PangoLayoutLine*>(line->data)->start_index;
        if (start == 0)
            continue;
        const auto offset = g_utf8_pointer_to_offset(text, text + start);
        if (offset < attributeCount && !attributes[offset].is_line_break)
            return true;
    }
    return false;
}

} // namespace

// One text this measurer has set, and what it measured.
struct MeasuredText {
    std::string text;
    Font font;
    std::optional<double> wrapWidth;
    int maxLines = 0;
    TextMeasurement measurement;

    bool answers(const TextRequest& request) const
    {
        return request.font == font && request.wrapWidth == wrapWidth &&
               request.maxLines == maxLines && request.text == text;
    }

    // A text that stands on one line whole stays so at any wider wrapping width.
    bool answersWiderWrapping(const TextRequest& request) const
    {
        return !wrapWidth && request.wrapWidth && *request.wrapWidth >= measurement.size.width &&
               measurement.lineCount == 1 && !measurement.truncated && request.font == font &&
               request.text == text && nextLineBreak(text).position == std::string_view::npos;
    }
};

struct PangoTextMeasurer::Context {
    GObjectPointer<PangoContext> pango = makeMeasuringContext();
    TextSetter setter{pango.get()};
    std::vector<MeasuredText> measured;
    std::size_t textsSet = 0;
};

PangoTextMeasurer::PangoTextMeasurer()
    : m_context(std::make_unique<Context>())
{
}

PangoTextMeasurer::~PangoTextMeasurer() = default;

TextMeasurement PangoTextMeasurer::measure(const TextRequest& request) const
{
    for (const auto& earlier : m_context->measured)
        if (earlier.answers(request) || earlier.answersWiderWrapping(request))
            return earlier.measurement;
    PangoLayout* layout = m_context->setter.set(request);
    ++m_context->textsSet;
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    const TextMeasurement measurement{
        {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE},
        pango_layout_get_line_count(layout),
        pango_layout_is_ellipsized(layout) || m_context->setter.cutAtLineBreak(),
        request.wrapWidth && breaksInsideWord(layout)};
    m_context->measured.push_back({std::string(request.text), request.font, request.wrapWidth,
                                   request.maxLines, measurement});
    return measurement;
}

std::size_t PangoTextMeasurer::textsSet() const
{
    return m_context->textsSet;
}

Size PangoTextMeasurer::measureSymbol(std::string_view glyph, double pointSize) const
{
    PangoLayout* layout = m_context->setter.setSymbol(glyph, pointSize);
    if (!layout)
        return {};
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

} // namespace tavrin::ui
