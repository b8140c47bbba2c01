/*
 * Hands one locale down the view tree through the environment and reads it back, with a fresh
 * lookup as the fallback.
 */
#include "face/visuals/widget_locale.hpp"

#include <utility>

namespace tavrin {

WidgetLocale WidgetLocale::current()
{
    return {WidgetStrings::Localization::current(), NumberFormats::current()};
}

std::shared_ptr<const WidgetLocale> widgetLocale(const ui::Environment& environment)
{
    if (auto locale = ui::environmentValue<WidgetLocaleKey>(environment))
        return locale;
    return std::make_shared<const WidgetLocale>(WidgetLocale::current());
}

ui::View withWidgetLocale(const ui::View& content, std::shared_ptr<const WidgetLocale> locale)
{
    // The closure owns a share of the locale and copies it at each run, so it can be applied more
    // than once.
    return content.transformEnvironment([locale = std::move(locale)](ui::Environment& environment) {
        ui::setEnvironmentValue<WidgetLocaleKey>(environment, locale);
    });
}

} // namespace tavrin
