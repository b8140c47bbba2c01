/*
 * Reads the options that describe a widget into one selection, then uses that selection to get an
 * entry from the widget's provider and to lay the entry out. The calls go in that order: family,
 * size, time and container shape the provider's answer, and the same family and size shape the
 * layout. Bad options and unanswered requests come back as return values, which leaves messages
 * and exit statuses to the command.
 */
#include "cli/drawing_commands/widget_selection.hpp"

#include "core/widgetkit/timeline_provider.hpp"
#include "face/visuals/widget_size.hpp"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace tavrin::cli {

namespace {

// Room enough for any desktop widget; far below what could exhaust memory.
constexpr double largestSide = 2048;

// The whole text must be one number from 1 to 2048, both included. from_chars stops at the first
// character that does not fit, so "170pt" is caught by comparing `end`. It also reads "nan", which
// would pass both range comparisons; isfinite stops it.
std::optional<double> sideNamed(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < 1 || value > largestSide)
        return std::nullopt;
    return value;
}

} // namespace

// "WxH" in points, e.g. "364x170".
std::optional<ui::Size> sizeNamed(std::string_view text)
{
    // The split is at the first 'x', so in "1x2x3" the height is "2x3" and is refused; "x170"
    // fails on its empty width.
    const auto separator = text.find('x');
    if (separator == std::string_view::npos)
        return std::nullopt;
    auto width = sideNamed(text.substr(0, separator));
    auto height = sideNamed(text.substr(separator + 1));
    if (!width || !height)
        return std::nullopt;
    return ui::Size{*width, *height};
}

Result<WidgetSelection, UsageError> readSelection(const ParsedArguments& arguments)
{
    WidgetSelection selection;
    if (!arguments.value(familyOption.syntax.name))
        return failed(UsageError{"--family is required: small, medium or large"});
    if (auto read = readOption(arguments, familyOption, selection.family); !read)
        return failed(read.error());
    // The family has to be known by now, since it gives the default size. Size and time are set
    // before the loop so that --size and --now can replace them.
    selection.size = widgetSize(selection.family);
    selection.now = currentDate();
    // All four options are read before the first result is looked at; when several are wrong, the
    // first in this list is the one reported.
    for (const auto& read : {readOption(arguments, appearanceOption, selection.appearance),
                             readOption(arguments, sizeOption, selection.size),
                             readOption(arguments, nowOption, selection.now),
                             readOption(arguments, requestOption, selection.request)})
        if (!read)
            return failed(read.error());
    selection.fileManager = fileManagerFor(arguments);
    selection.preview = arguments.has(previewOption.name);
    return selection;
}

std::optional<TavrinWidgetEntry> requestEntry(const TavrinWidgetConfiguration& configuration,
                                              const WidgetSelection& selection)
{
    // The provider gets a clock that stands still: each time it asks, it sees this same date.
    const Date now = selection.now;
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
        auto timeline = requestTimeline(hosted.provider(), context);
        // A timeline without entries counts as no answer; this test also keeps front() off an
        // empty list.
        if (!timeline || timeline->entries.empty())
            return std::nullopt;
        return timeline->entries.front();
    }
    }
    return std::nullopt;
}

ui::LayoutResult layoutWidget(const TavrinWidgetConfiguration& configuration,
                              const TavrinWidgetEntry& entry, const WidgetSelection& selection,
                              double drawingScale)
{
    return ui::layout(configuration.hostedContent(entry), selection.family, selection.size,
                      drawingScale);
}

} // namespace tavrin::cli
