#include "views/widget_message_view.hpp"

#include "platform/ui/image.hpp"
#include "platform/ui/proposed_size.hpp"
#include "platform/ui/stacks.hpp"
#include "platform/ui/text.hpp"
#include "visuals/palette.hpp"
#include "visuals/widget_strings.hpp"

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
        .frame(
            FlexibleFrame{
                .minWidth = {}, .maxWidth = infinity, .minHeight = {}, .maxHeight = infinity},
            Alignment::center);
}

} // namespace tavrin
