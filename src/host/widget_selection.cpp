/*
 * Turns parsed command-line options into a WidgetSelection, then uses it to get one entry from the
 * widget's provider and to lay that entry out. selectionOptions gives the parser its list,
 * readSelection checks the values and stops at the first wrong one, and requestEntry and
 * layoutWidget work from the finished selection. Nothing is kept between the calls: the family,
 * size, time and container all travel in the selection.
 */
#include "host/widget_selection.hpp"

#include "platform/widgetkit/timeline_provider.hpp"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace tavrin::host {

namespace {

// The flag tells whether the option takes a value: those marked true are read with value(),
// --preview with has().
constexpr OptionSpec familyOption{"--family", true};
constexpr OptionSpec appearanceOption{"--appearance", true};
constexpr OptionSpec sizeOption{"--size", true};
constexpr OptionSpec nowOption{"--now", true};
constexpr OptionSpec requestOption{"--request", true};
constexpr OptionSpec previewOption{"--preview", false};

// Room enough for any desktop widget; far below what could exhaust memory.
constexpr double largestSide = 2048;

// Matches exactly, case included: "Small" gives none.
std::optional<WidgetFamily> familyNamed(std::string_view name)
{
    if (name == "small")
        return WidgetFamily::systemSmall;
    if (name == "medium")
        return WidgetFamily::systemMedium;
    if (name == "large")
        return WidgetFamily::systemLarge;
    return std::nullopt;
}

// Reads one side in points, from 1 to largestSide with both ends allowed. Fractions and exponents
// are accepted, so "1e3" is 1000; a leading space or plus sign is not.
std::optional<double> sideNamed(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so the end is compared too: "170pt"
    // would otherwise pass as 170. It also reads "nan", which both range comparisons would let
    // through, hence isfinite.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < 1 || value > largestSide)
        return std::nullopt;
    return value;
}

// "WxH" in points, e.g. "364x170".
std::optional<ui::Size> sizeNamed(std::string_view text)
{
    // Splits at the first x: "364x170" has it at index 3, giving "364" and "170". A further x
    // lands in the height, so "364x170x2" fails there, and "364x" fails on its empty height.
    const auto separator = text.find('x');
    if (separator == std::string_view::npos)
        return std::nullopt;
    auto width = sideNamed(text.substr(0, separator));
    auto height = sideNamed(text.substr(separator + 1));
    if (!width || !height)
        return std::nullopt;
    return ui::Size{*width, *height};
}

std::optional<ProviderRequest> requestNamed(std::string_view name)
{
    if (name == "timeline")
        return ProviderRequest::timeline;
    if (name == "snapshot")
        return ProviderRequest::snapshot;
    if (name == "placeholder")
        return ProviderRequest::placeholder;
    return std::nullopt;
}

} // namespace

std::vector<OptionSpec> selectionOptions(std::span<const OptionSpec> extra)
{
    std::vector<OptionSpec> options = {familyOption,    appearanceOption, sizeOption,
                                       containerOption, nowOption,        requestOption,
                                       previewOption};
    options.insert(options.end(), extra.begin(), extra.end());
    return options;
}

// Returns either a complete selection or the error for the first bad option, in the order checked
// here, not the order typed.
std::variant<WidgetSelection, UsageError> readSelection(const ParsedArguments& arguments)
{
    WidgetSelection selection;
    auto familyName = arguments.value(familyOption.name);
    if (!familyName)
        return UsageError{"--family is required: small, medium or large"};
    auto family = familyNamed(*familyName);
    if (!family)
        return UsageError{
            fmt::format("--family \"{}\" is not small, medium or large", *familyName)};
    selection.family = *family;
    // Must come before --size is read, which replaces it. With --family small --size 364x170 the
    // family stays small and only the size changes.
    selection.size = ui::widgetSize(selection.family);

    if (auto name = arguments.value(appearanceOption.name)) {
        if (*name == "light")
            selection.appearance = ui::Appearance::light;
        else if (*name == "dark")
            selection.appearance = ui::Appearance::dark;
        else
            return UsageError{fmt::format("--appearance \"{}\" is not light or dark", *name)};
    }
    if (auto text = arguments.value(sizeOption.name)) {
        auto size = sizeNamed(*text);
        if (!size)
            return UsageError{
                fmt::format("--size \"{}\" is not WIDTHxHEIGHT in points, each from 1 to {}", *text,
                            largestSide)};
        selection.size = *size;
    }
    selection.fileManager = fileManagerFor(arguments);
    // The time is read once and stored, so whatever uses this selection sees the same moment;
    // --now replaces it.
    selection.now = currentDate();
    if (auto text = arguments.value(nowOption.name)) {
        auto date = parseInternetDate(*text);
        if (!date)
            return UsageError{fmt::format("--now \"{}\" is not an RFC 3339 date-time", *text)};
        selection.now = *date;
    }
    if (auto name = arguments.value(requestOption.name)) {
        auto request = requestNamed(*name);
        if (!request)
            return UsageError{fmt::format(
                "--request \"{}\" is not one of timeline, snapshot, placeholder", *name)};
        selection.request = *request;
    }
    selection.preview = arguments.has(previewOption.name);
    return selection;
}

// Works on a configuration derived from the given one, with a provider that reads the selection's
// container and whose clock stands still at selection.now. The same selection therefore asks about
// the same moment however long the request takes.
std::optional<TavrinWidgetEntry> requestEntry(const TavrinWidgetConfiguration& configuration,
                                              const WidgetSelection& selection)
{
    const Date now = selection.now;
    // The clock captures the date by value, so it doesn't depend on the selection outliving the
    // provider.
    const auto hosted = configuration.withProvider(
        TavrinWidgetProvider(selection.fileManager, [now] { return now; }));
    TimelineProviderContext context;
    context.family = selection.family;
    context.displaySize = {selection.size.width, selection.size.height};
    context.isPreview = selection.preview;

    switch (selection.request) {
    case ProviderRequest::placeholder:
        return hosted.provider().placeholder(context);
    case ProviderRequest::snapshot:
        return requestSnapshot(hosted.provider(), context);
    case ProviderRequest::timeline: {
        // Only the first entry of the timeline is used; later ones are dropped. No timeline and an
        // empty one both count as no answer, and the test also keeps front() from being called on
        // an empty list.
        auto timeline = requestTimeline(hosted.provider(), context);
        if (!timeline || timeline->entries.empty())
            return std::nullopt;
        return timeline->entries.front();
    }
    }
    // Reached only if the request holds a value outside the enum, since each case above returns.
    return std::nullopt;
}

// Passes family and size separately because --size can make them differ from the family's usual
// pairing. The content comes from the configuration as given, not from the one requestEntry
// derives for its own provider.
ui::LayoutResult layoutWidget(const TavrinWidgetConfiguration& configuration,
                              const TavrinWidgetEntry& entry, const WidgetSelection& selection)
{
    return ui::layout(configuration.hostedContent(entry), selection.family, selection.size);
}

} // namespace tavrin::host
