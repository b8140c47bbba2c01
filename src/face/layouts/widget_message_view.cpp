/*
 * Draws a message by looking its key up in the catalogue handed down through the environment and
 * centring it, under a symbol, in the whole space offered.
 */
#include "face/layouts/widget_message_view.hpp"

#include "core/palette/palette.hpp"
#include "core/strings/widget_strings.hpp"
#include "face/visuals/widget_locale.hpp"
#include "toolkit/views/image.hpp"
#include "toolkit/views/proposed_size.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

namespace tavrin {

ui::View WidgetMessageView::body(const ui::Environment& environment) const
{
    using namespace ui;
    // Without a line limit a long translation wraps instead of being cut short. The padding is
    // applied before the filling frame and keeps the text 14 points off the edge, which counts
    // because the widget's configuration disables the host's margins.
    return VStack(HorizontalAlignment::center, 8,
                  {
                      Image::systemName("checklist")
                          .font(Font::system(22, Font::Weight::semibold))
                          .foregroundStyle(Palette::accent()),
                      Text(WidgetStrings::localized(key, widgetLocale(environment)->strings))
                          .font(Font::system(12, Font::Weight::medium))
                          .foregroundStyle(Palette::mutedForeground())
                          .multilineTextAlignment(TextAlignment::center)
                          .lineLimit(std::nullopt),
                  })
        .padding(14)
        .frame(fillingParent, Alignment::center);
}

} // namespace tavrin
