/*
 * Measures texts and symbols by setting them with Pango once and remembering the result. Each
 * public call goes to the Context, which searches its earlier settings and only on a miss has the
 * TextSetter set the text, measures the layout and takes it over into a ShapedText. Measuring and
 * fetching the shaped text share that path, so asking for both costs one setting. Entries are
 * added and not removed while the measurer lives.
 */
#include "toolkit/text/pango_text_measurer.hpp"

#include "toolkit/text/line_breaks.hpp"
#include "toolkit/text/pango_text.hpp"
#include "toolkit/text/shaped_text.hpp"

#include <pango/pangocairo.h>

#include <cmath>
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
    // The layout's text is read, not the request's, since a line limit may have shortened it.
    const char* text = pango_layout_get_text(layout);
    for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
        const auto start = static_cast<PangoLayoutLine*>(line->data)->start_index;
        if (start == 0)
            continue;
        // Lines start at byte offsets but attributes are indexed by character: in "é b" the "b" is
        // at byte 3 and is character 2.
        const auto offset = g_utf8_pointer_to_offset(text, text + start);
        if (offset < attributeCount && !attributes[offset].is_line_break)
            return true;
    }
    return false;
}

// The logical rectangle counts advances and line height rather than ink, so spaces take up room
// too.
Size logicalSize(PangoLayout* layout)
{
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

// Zero, negative, infinite and NaN scales become 1; NaN fails the first comparison.
double validScale(double scale)
{
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

} // namespace

// One text this measurer has set, what it measured, and the setting itself.
struct MeasuredText {
    std::string text;
    // Kept for its settings only; its text is emptied, and `text` holds the characters.
    TextRequest request;
    TextMeasurement measurement;
    std::shared_ptr<const ShapedText> shaped;
    // Its line starts at the left whatever the wrapping width: a leading,
    // left-to-right text. Others sit by the width, and drawing them set for
    // another width could move them by a fraction of a pixel.
    bool startsAtLeft = false;

    bool answers(const TextRequest& asked) const
    {
        return sameDrawing(asked) && asked.wrapWidth == request.wrapWidth &&
               asked.maxLines == request.maxLines;
    }

    // A text that stands on one line whole stays so at any wider wrapping
    // width, and is drawn there just the same.
    bool answersWiderWrapping(const TextRequest& asked) const
    {
        return startsAtLeft && !request.wrapWidth && asked.wrapWidth &&
               *asked.wrapWidth >= measurement.size.width && measurement.lineCount == 1 &&
               !measurement.truncated && sameDrawing(asked) &&
               nextLineBreak(text).position == std::string_view::npos;
    }

private:
    // Compares with the owned `text`, because the kept request's own text is empty.
    bool sameDrawing(const TextRequest& asked) const
    {
        return asked.font == request.font && asked.alignment == request.alignment &&
               asked.strikethrough == request.strikethrough && asked.text == text;
    }
};

struct MeasuredSymbol {
    std::string glyph;
    double pointSize = 0;
    Size size;
    std::shared_ptr<const ShapedText> shaped;
};

// Holds the settings of one measurer. The order of the members matters: `pango` is made from
// `scale` and `setter` from `pango`, and they are destroyed in reverse.
struct PangoTextMeasurer::Context {
    explicit Context(double drawingScale)
        : scale(validScale(drawingScale))
        , pango(makeRasterContext(scale))
    {
    }

    // The reference returned points into a vector, so it holds only until the next text is added;
    // callers copy the field they need at once.
    const MeasuredText& set(const TextRequest& request)
    {
        for (const auto& earlier : measured)
            if (earlier.answers(request) || earlier.answersWiderWrapping(request))
                return earlier;
        PangoLayout* layout = setter.set(request);
        ++textsSet;
        // Everything read from the layout is read before takeLayout hands it over. Pango does not
        // report a cut made at a line break, so the setter is asked as well.
        const TextMeasurement measurement{logicalSize(layout), pango_layout_get_line_count(layout),
                                          pango_layout_is_ellipsized(layout) ||
                                              setter.cutAtLineBreak(),
                                          request.wrapWidth && breaksInsideWord(layout)};
        const bool startsAtLeft = request.alignment == TextAlignment::leading &&
                                  pango_layout_get_direction(layout, 0) == PANGO_DIRECTION_LTR;
        MeasuredText kept{std::string(request.text), request, measurement,
                          std::make_shared<const ShapedText>(setter.takeLayout(), scale),
                          startsAtLeft};
        // The request's text is a view into the caller's string, which may be gone when the entry
        // is next compared.
        kept.request.text = {};
        return measured.emplace_back(std::move(kept));
    }

    // Null when the symbol face is missing, and then nothing is remembered. Otherwise the pointer
    // holds only until the next symbol is added.
    const MeasuredSymbol* setSymbol(std::string_view glyph, double pointSize)
    {
        for (const auto& earlier : symbols)
            if (earlier.glyph == glyph && earlier.pointSize == pointSize)
                return &earlier;
        PangoLayout* layout = setter.setSymbol(glyph, pointSize);
        if (!layout)
            return nullptr;
        const Size size = logicalSize(layout);
        return &symbols.emplace_back(
            MeasuredSymbol{std::string(glyph), pointSize, size,
                           std::make_shared<const ShapedText>(setter.takeLayout(), scale)});
    }

    double scale;
    GObjectPointer<PangoContext> pango;
    TextSetter setter{pango.get()};
    // A frame sets a few dozen texts, so a list searched in order is enough.
    std::vector<MeasuredText> measured;
    std::vector<MeasuredSymbol> symbols;
    // Counts the misses in set: a text that had to be cut counts once, and symbols do not count.
    std::size_t textsSet = 0;
};

PangoTextMeasurer::PangoTextMeasurer(double scale)
    : m_context(std::make_unique<Context>(scale))
{
}

// Defined here because Context is incomplete in the header, where unique_ptr could not destroy it.
PangoTextMeasurer::~PangoTextMeasurer() = default;

// The Context behind the pointer is not const, so a const call can still add a setting.
TextMeasurement PangoTextMeasurer::measure(const TextRequest& request) const
{
    return m_context->set(request).measurement;
}

// Asked with a request already measured, this returns the very object made then, as the first
// matching entry stays the same.
std::shared_ptr<const ShapedText> PangoTextMeasurer::shaped(const TextRequest& request) const
{
    return m_context->set(request).shaped;
}

std::size_t PangoTextMeasurer::textsSet() const
{
    return m_context->textsSet;
}

Size PangoTextMeasurer::measureSymbol(std::string_view glyph, double pointSize) const
{
    const auto* symbol = m_context->setSymbol(glyph, pointSize);
    // Without the symbol face the size is a default Size, and shapedSymbol gives null.
    return symbol ? symbol->size : Size{};
}

std::shared_ptr<const ShapedText> PangoTextMeasurer::shapedSymbol(std::string_view glyph,
                                                                  double pointSize) const
{
    const auto* symbol = m_context->setSymbol(glyph, pointSize);
    return symbol ? symbol->shaped : nullptr;
}

} // namespace tavrin::ui
