#include "core/strings/widget_strings.hpp"

#include <fmt/args.h>
#include <fmt/printf.h>
#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <exception>
#include <mutex>
#include <tuple>
#include <vector>

namespace tavrin::WidgetStrings {

namespace {

constexpr std::string_view catalogName = "tavrin-widget.mo";
constexpr std::string_view developmentLanguage = "en";
constexpr std::size_t largestField = 64;
// A field never exceeds the largest width or precision, a sign and 19 digits.
constexpr std::size_t largestConversionOutput = largestField + 21;
constexpr std::size_t largestOutput = 16 * 1024;

std::filesystem::path catalogPath(const Bundle& bundle, const std::string& language)
{
    return bundle.bundlePath() / "share" / "locale" / language / "LC_MESSAGES" / catalogName;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a run of digits at `position`; none when its value passes `largest`,
// or when the run is longer than fmt reads as a number: past nine digits,
// leading zeros included, it no longer agrees with printf.
std::optional<std::size_t> number(std::string_view format, std::size_t& position,
                                  std::size_t largest)
{
    constexpr std::size_t longestRun = 9;
    std::size_t value = 0;
    for (std::size_t start = position; position < format.size() && isDigit(format[position]);) {
        value = value * 10 + std::size_t(format[position] - '0');
        if (value > largest || ++position - start > longestRun)
            return std::nullopt;
    }
    return value;
}

// Checks every conversion of `format` against the accepted subset.
bool isSafeFormat(std::string_view format, std::size_t argumentCount)
{
    std::size_t sequential = 0;
    bool positional = false;
    std::size_t outputBound = 0;
    for (std::size_t position = 0; position < format.size();) {
        if (format[position++] != '%') {
            ++outputBound;
            continue;
        }
        if (position < format.size() && format[position] == '%') {
            ++position;
            ++outputBound;
            continue;
        }

        // An argument index ends in '$'; otherwise the digits were a width.
        std::size_t start = position;
        auto index = number(format, position, 999);
        bool hasIndex =
            index && position > start && position < format.size() && format[position] == '$';
        if (hasIndex) {
            if (*index == 0 || *index > argumentCount || (sequential > 0))
                return false;
            positional = true;
            ++position;
        } else {
            position = start;
            if (positional || ++sequential > argumentCount)
                return false;
        }

        while (position < format.size() &&
               std::string_view("-+ 0").find(format[position]) != std::string_view::npos)
            ++position;
        if (!number(format, position, largestField))
            return false;
        if (position < format.size() && format[position] == '.') {
            ++position;
            // At precision zero printf writes no digit for a zero, which fmt
            // does not reproduce.
            auto precision = number(format, position, largestField);
            if (!precision || *precision == 0)
                return false;
        }
        if (format.substr(position, 2) == "ll")
            position += 2;
        else if (position < format.size() && (format[position] == 'l' || format[position] == 'j'))
            ++position;
        if (position >= format.size() || (format[position] != 'd' && format[position] != 'i'))
            return false;
        ++position;
        outputBound += largestConversionOutput;
    }
    return outputBound <= largestOutput;
}

std::string formattedKey(std::string_view key, std::span<const std::int64_t> arguments,
                         const Localization& localization)
{
    if (localization.catalog) {
        if (auto translation = localization.catalog->translation(key))
            if (auto text = formatted(*translation, arguments))
                return *text;
    }
    return formatted(key, arguments).value_or(std::string(key));
}

} // namespace

namespace {

// A catalogue file as it was looked at: none when it was missing. A file
// replaced or rewritten changes its inode, size or time.
using FileStamp = std::tuple<dev_t, ino_t, off_t, time_t, long>;

std::optional<FileStamp> stampOf(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                     status.st_mtim.tv_nsec};
}

struct Look {
    std::filesystem::path path;
    std::optional<FileStamp> stamp;
};

// Every path tried is noted with its stamp, taken before the file is read,
// so that a change while it is read shows next time.
std::optional<MessageCatalog> loadNoting(const std::filesystem::path& path,
                                         std::vector<Look>* looks)
{
    if (looks)
        looks->push_back({path, stampOf(path)});
    return MessageCatalog::load(path);
}

Localization resolveNoting(const Bundle& bundle, const LocaleEnvironment& environment,
                           std::vector<Look>* looks)
{
    for (const std::string& language : preferredLanguages(environment)) {
        // English is the language of the keys: it ends the search even when
        // the bundle holds no catalogue for it.
        if (language == developmentLanguage)
            break;
        if (auto catalog = loadNoting(catalogPath(bundle, language), looks))
            return Localization{language, std::move(catalog)};
    }
    std::string english(developmentLanguage);
    return Localization{english, loadNoting(catalogPath(bundle, english), looks)};
}

struct Remembered {
    std::filesystem::path bundlePath;
    LocaleEnvironment environment;
    std::vector<Look> looks;
    Localization localization;

    bool holdsFor(const Bundle& bundle, const LocaleEnvironment& asked) const
    {
        if (bundlePath != bundle.bundlePath() || environment != asked)
            return false;
        for (const Look& look : looks)
            if (stampOf(look.path) != look.stamp)
                return false;
        return true;
    }
};

} // namespace

Localization Localization::resolve(const Bundle& bundle, const LocaleEnvironment& environment)
{
    return resolveNoting(bundle, environment, nullptr);
}

Localization Localization::resolveRemembered(const Bundle& bundle,
                                             const LocaleEnvironment& environment)
{
    static std::mutex lastMutex;
    static std::optional<Remembered> last;
    const std::lock_guard lock(lastMutex);
    if (!last || !last->holdsFor(bundle, environment)) {
        Remembered fresh{bundle.bundlePath(), environment, {}, {}};
        fresh.localization = resolveNoting(bundle, environment, &fresh.looks);
        last = std::move(fresh);
    }
    return last->localization;
}

Localization Localization::current()
{
    return resolveRemembered(Bundle::main(), LocaleEnvironment::current());
}

std::string localized(std::string_view key, const Localization& localization)
{
    if (localization.catalog) {
        if (auto translation = localization.catalog->translation(key))
            return std::string(*translation);
    }
    return std::string(key);
}

std::string progress(std::int64_t done, std::int64_t due, const Localization& localization)
{
    std::array arguments{done, due};
    return formattedKey("widget.progress %lld %lld", arguments, localization);
}

std::string more(std::int64_t count, const Localization& localization)
{
    std::array arguments{count};
    return formattedKey("widget.more %lld", arguments, localization);
}

std::string minutes(std::int64_t value, std::int64_t target, const Localization& localization)
{
    std::array arguments{value, target};
    return formattedKey("widget.minutes %lld %lld", arguments, localization);
}

std::optional<std::string> formatted(std::string_view format,
                                     std::span<const std::int64_t> arguments)
{
    if (!isSafeFormat(format, arguments.size()))
        return std::nullopt;
    fmt::dynamic_format_arg_store<fmt::printf_context> store;
    for (std::int64_t argument : arguments)
        store.push_back(static_cast<long long>(argument));
    // The check above leaves fmt nothing to reject; should it differ from fmt
    // after all, the caller still gets an answer instead of an exception.
    try {
        return fmt::vsprintf(fmt::string_view(format.data(), format.size()), store);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tavrin::WidgetStrings
