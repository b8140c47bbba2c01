#pragma once

#include "platform/ui/text/text_measurer.hpp"

#include <memory>

namespace tavrin::ui {

// Measures with Pango in the real fonts. Use it on the thread that made it:
// its fonts come from that thread's font map.
class PangoTextMeasurer final : public TextMeasurer {
public:
    PangoTextMeasurer();
    ~PangoTextMeasurer() override;
    PangoTextMeasurer(const PangoTextMeasurer&) = delete;
    PangoTextMeasurer& operator=(const PangoTextMeasurer&) = delete;

    TextMeasurement measure(const TextRequest& request) const override;
    Size measureSymbol(std::string_view glyph, double pointSize) const override;

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace tavrin::ui
