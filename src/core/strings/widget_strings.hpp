#pragma once

#include "core/foundation/bundle.hpp"
#include "core/foundation/locale_environment.hpp"
#include "core/foundation/message_catalog.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrin::WidgetStrings {

// Where the texts come from: the catalogue of the first language the
// environment names that the bundle has one for ("share/locale/<language>/
// LC_MESSAGES/tavrin-widget.mo"), otherwise English.
struct Localization {
    std::string language;
    std::optional<MessageCatalog> catalog; // none when even English has no catalogue

    static Localization resolve(const Bundle& bundle, const LocaleEnvironment& environment);
    // As `resolve`, but the last answer is kept while the bundle, the
    // environment and every catalogue file it looked at stay as they were:
    // every frame asks, and reading the catalogue each time is wasted.
    static Localization resolveRemembered(const Bundle& bundle,
                                          const LocaleEnvironment& environment);
    // The running bundle and the process's environment, remembered as above.
    static Localization current();
};

// The text for `key`; the key itself when the catalogue has no text for it.
std::string localized(std::string_view key,
                      const Localization& localization = Localization::current());

// "widget.progress %lld %lld" with done, then due.
std::string progress(std::int64_t done, std::int64_t due,
                     const Localization& localization = Localization::current());
// "widget.more %lld" with the number of habits not listed.
std::string more(std::int64_t count, const Localization& localization = Localization::current());
// "widget.minutes %lld %lld" with value, then target.
std::string minutes(std::int64_t value, std::int64_t target,
                    const Localization& localization = Localization::current());

// A printf format with integer arguments, as a translation gives it. Only what
// formats each argument whole is accepted: "%%" and conversions d or i with the
// flags "-+ 0", a width of at most 64, a precision of 1 to 64, the length l,
// ll or j, and either all or none of the conversions positional ("%2$lld"),
// naming only arguments that exist. None for anything else.
std::optional<std::string> formatted(std::string_view format,
                                     std::span<const std::int64_t> arguments);

} // namespace tavrin::WidgetStrings
