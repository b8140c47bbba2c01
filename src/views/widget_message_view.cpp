/*
 * Shows one message: a checklist symbol above the localized text for `key`, both centred. The
 * filling frame is applied after the padding, so the padded column as a whole is centred in the
 * space the parent offers. The line limit is lifted explicitly so that a long translation can
 * wrap.
 */
#include "views/widget_message_view.hpp"

#include "palette/palette.hpp"
#include "platform/ui/views/image.hpp"
#include "platform/ui/views/proposed_size.hpp"
#include "platform/ui/views/stacks.hpp"
#include "platform/ui/views/text.hpp"
#include "strings/widget_strings.hpp"

namespace tavrin {

ui::View WidgetMessageView::body() const
{
    using namespace ui;
    return VStack(HorizontalAlignment::center, 8,
                  {
                      Image::systemName("checklist")
                          .font(Font::system(22, Font::Weight::semibold))
                          .foregroundStyle(Palette::accent()),
                      Text(WidgetStrings::localized(key))
                          .font(Font::system(12, Font::Weight::medium))
                          .foregroundStyle(Palette::mutedForeground())
                          .multilineTextAlignment(TextAlignment::center)
                          .lineLimit(std::nullopt),
                  })
        .padding(14)
        .frame(fillingParent, Alignment::center);
}

} // namespace tavrin
