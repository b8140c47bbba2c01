#include "host/host_command.hpp"

#include "command_line/common_options.hpp"
#include "command_line/reporting.hpp"
#include "host/widget_host.hpp"
#include "widget/tavrin_widget_bundle.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <fmt/format.h>

namespace tavrin::host {

namespace {

using namespace cli;

// "auto" follows the desktop's preference: no fixed appearance.
std::optional<std::optional<Appearance>> hostAppearanceNamed(std::string_view name)
{
    if (name == "auto")
        return std::optional<Appearance>{};
    if (auto appearance = appearanceNamed(name))
        return appearance;
    return std::nullopt;
}

constexpr ValuedOption<std::optional<Appearance>> hostAppearanceOption{
    appearanceOption.spec, hostAppearanceNamed, "auto, light or dark"};
constexpr OptionSpec noWatchOption{"--no-watch", false};
constexpr OptionSpec traceOption{"--trace", false};
constexpr OptionSpec hostOptions[] = {familyOption.spec, hostAppearanceOption.spec,
                                      scaleOption.spec,  containerOption,
                                      noWatchOption,     traceOption};

int runHost(const ParsedArguments& arguments)
{
    const auto configuration = bundledConfiguration();
    WidgetHostOptions options;
    options.family = configuration.families().front();
    for (auto error : {readOption(arguments, familyOption, options.family),
                       readOption(arguments, hostAppearanceOption, options.appearance),
                       readOption(arguments, scaleOption, options.zoom)})
        if (error)
            return reportUsageError(hostCommand(), error->message);
    options.fileManager = fileManagerFor(arguments);
    options.watchContainer = !arguments.has(noWatchOption.name);
    options.traceLatency = arguments.has(traceOption.name);

    g_set_prgname("tavrin-widget");
    if (!gtk_init_check()) {
        reportError(hostCommand(),
                    "cannot open a display; the commands render and gallery draw without one");
        return exitUsage;
    }
    return runWidgetHost(configuration, options);
}

} // namespace

const cli::Command& hostCommand()
{
    static const cli::Command command{
        "host",
        "host [--family F] [--appearance auto|light|dark] [--scale S] [--container DIR] "
        "[--no-watch] [--trace]",
        "Shows the widget in a window of its own on the desktop, as the platform's widget\n"
        "host does: it asks for a new timeline at start, when the shown snapshot expires,\n"
        "and whenever a reload of the kind \"TavrinWidget\" is requested on the session bus\n"
        "(see `tavrin-widget reload`). A click on a habit's control parks a press for the\n"
        "main application and shows it at once; a click anywhere else opens\n"
        "\"tavrin://open\" with the desktop's handler for the scheme. Tab moves between the\n"
        "controls, Space or Enter presses one. Drag the widget to move it; Ctrl+W closes it.\n\n"
        "Options:\n"
        "  --family F         small (default), medium or large\n"
        "  --appearance A     auto (default: follow the desktop's light or dark preference),\n"
        "                     light or dark\n"
        "  --scale S          zoom, from 0.25 to 8 (default 1); the monitor's scale comes on top\n"
        "  --container DIR    use DIR as the shared container instead of the app group's\n"
        "  --no-watch         do not reload when the container's files change; only the\n"
        "                     timeline's own schedule and reload requests refresh the widget\n"
        "  --trace            print the time from each click to its repainted frame\n",
        hostOptions,
        0,
        &runHost,
    };
    return command;
}

} // namespace tavrin::host
