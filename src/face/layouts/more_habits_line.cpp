/*
 * Builds the line for hidden habits, taking its language from the environment passed to the inner
 * builder, so callers supply no locale.
 */
#include "face/layouts/more_habits_line.hpp"

#include "core/palette/palette.hpp"
#include "core/strings/widget_strings.hpp"
#include "face/visuals/widget_locale.hpp"
#include "toolkit/views/lists.hpp"
#include "toolkit/views/text.hpp"

#include <cstdint>

namespace tavrin {

ui::View moreHabitsLine(const WidgetSnapshot& snapshot, std::size_t shown)
{
    using namespace ui;
    // Both sizes become signed before the subtraction: 2 habits with 6 shown give -4, not a huge
    // unsigned number that would pass the test below.
    const std::int64_t hidden = std::int64_t(snapshot.habits.size()) - std::int64_t(shown);
    return If(hidden > 0, [&] {
        return View::readingEnvironment([hidden](const Environment& environment) {
            return Text(WidgetStrings::more(hidden, widgetLocale(environment)->strings))
                .font(Font::system(10))
                .foregroundStyle(Palette::mutedForeground());
        });
    });
}

} // namespace tavrin
