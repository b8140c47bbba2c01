#include "host/host_command.hpp"

#include "host/command_line.hpp"
#include "host/remembered_places.hpp"
#include "host/widget_host.hpp"
#include "widget/tavrin_widget_bundle.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace tavrin::host {

namespace {

constexpr OptionSpec familyOption{"--family", true};
constexpr OptionSpec appearanceOption{"--appearance", true};
constexpr OptionSpec scaleOption{"--scale", true};
constexpr OptionSpec noWatchOption{"--no-watch", false};
constexpr OptionSpec traceOption{"--trace", false};
constexpr OptionSpec positionOption{"--position", true};
constexpr OptionSpec hostOptions[] = {familyOption,    appearanceOption, scaleOption,
                                      containerOption, noWatchOption,    traceOption,
                                      positionOption};

constexpr double smallestScale = 0.25;
constexpr double largestScale = 8;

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

std::optional<double> scaleNamed(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < smallestScale || value > largestScale)
        return std::nullopt;
    return value;
}

// "X,Y": whole logical pixels, each within what any desktop reaches.
std::optional<ScreenPoint> positionNamed(std::string_view text)
{
    constexpr int farthest = 100'000;
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto number = [](std::string_view part) -> std::optional<int> {
        int value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size() ||
            value < -farthest || value > farthest)
            return std::nullopt;
        return value;
    };
    auto x = number(text.substr(0, comma));
    auto y = number(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return ScreenPoint{*x, *y};
}

int runHost(std::span<const std::string> rawArguments)
{
    auto parsed = parseArguments(rawArguments, hostOptions);
    if (auto* error = std::get_if<UsageError>(&parsed))
        return reportUsageError(hostCommand(), error->message);
    auto& arguments = std::get<ParsedArguments>(parsed);
    if (!arguments.operands.empty())
        return reportUsageError(
            hostCommand(), fmt::format("unexpected argument \"{}\"", arguments.operands.front()));

    const auto configuration = bundledConfiguration();
    WidgetHostOptions options;
    options.family = configuration.families().front();
    if (auto name = arguments.value(familyOption.name)) {
        auto family = familyNamed(*name);
        if (!family ||
            std::ranges::find(configuration.families(), *family) == configuration.families().end())
            return reportUsageError(
                hostCommand(), fmt::format("--family \"{}\" is not small, medium or large", *name));
        options.family = *family;
    }
    if (auto name = arguments.value(appearanceOption.name)) {
        if (*name == "light")
            options.appearance = ui::Appearance::light;
        else if (*name == "dark")
            options.appearance = ui::Appearance::dark;
        else if (*name != "auto")
            return reportUsageError(
                hostCommand(),
                fmt::format("--appearance \"{}\" is not auto, light or dark", *name));
    }
    if (auto text = arguments.value(scaleOption.name)) {
        auto scale = scaleNamed(*text);
        if (!scale)
            return reportUsageError(hostCommand(),
                                    fmt::format("--scale \"{}\" is not a number from {} to {}",
                                                *text, smallestScale, largestScale));
        options.zoom = *scale;
    }
    if (auto text = arguments.value(positionOption.name)) {
        options.position = positionNamed(*text);
        if (!options.position)
            return reportUsageError(
                hostCommand(), fmt::format("--position \"{}\" is not X,Y in whole pixels", *text));
    }
    options.placesFile = RememberedPlaces::defaultFile();
    options.fileManager = fileManagerFor(arguments);
    options.watchContainer = !arguments.has(noWatchOption.name);
    options.traceLatency = arguments.has(traceOption.name);

    g_set_prgname("tavrin-widget");
    // Everything is drawn with Cairo: GDK's GL set-up would only load the GL
    // driver (on Mesa, megabytes of LLVM). Not handed on to what the widget
    // opens.
    const bool glChosen = g_getenv("GDK_GL") != nullptr;
    if (!glChosen)
        g_setenv("GDK_GL", "disable", TRUE);
    const bool initialised = gtk_init_check(nullptr, nullptr);
    if (!glChosen)
        g_unsetenv("GDK_GL");
    if (!initialised) {
        reportError(hostCommand(),
                    "cannot open a display; the commands render and gallery draw without one");
        return exitUsage;
    }
    return runWidgetHost(configuration, options);
}

} // namespace

const Command& hostCommand()
{
    static const Command command{
        "host",
        "host [--family F] [--appearance auto|light|dark] [--scale S] [--container DIR] "
        "[--position X,Y] [--no-watch] [--trace]",
        "Show the live widget on the desktop",
        "Shows the widget in a window of its own on the desktop, as the platform's widget\n"
        "host does: it asks for a new timeline at start, when the shown snapshot expires,\n"
        "and whenever a reload of the kind \"TavrinWidget\" is requested on the session bus\n"
        "(see `tavrin-widget reload`). A click on a habit's control parks a press for the\n"
        "main application and shows it at once; a click anywhere else opens\n"
        "\"tavrin://open\" with the desktop's handler for the scheme. Tab moves between the\n"
        "controls, Space or Enter presses one. Drag the widget to move it; a right click, the\n"
        "Menu key or Shift+F10 opens its menu (Open Tavrin, Size, Close); Ctrl+W closes it.\n"
        "Its place and size are remembered per family and container in\n"
        "$XDG_STATE_HOME/tavrin-widget/places.json. A second start of the same family on the\n"
        "same container asks the running widget to come forward and exits.\n\n"
        "Options:\n"
        "  --family F         small (default), medium or large\n"
        "  --appearance A     auto (default: follow the desktop's light or dark preference),\n"
        "                     light or dark\n"
        "  --scale S          zoom, from 0.25 to 8 (default 1); the monitor's scale comes on top\n"
        "  --container DIR    use DIR as the shared container instead of the app group's\n"
        "  --position X,Y     put the widget there (logical pixels from the top-left of the\n"
        "                     screen, or of the output on Wayland) instead of where it was\n"
        "  --no-watch         do not reload when the container's files change; only the\n"
        "                     timeline's own schedule and reload requests refresh the widget\n"
        "  --trace            print the time from each click to its repainted frame, and its\n"
        "                     stages (park, signal, timeline, layout, paint, present)\n",
        runHost,
    };
    return command;
}

} // namespace tavrin::host
