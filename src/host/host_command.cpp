/*
 * Turns the `host` command's arguments into the widget host's options, starts GTK and hands over
 * to the host's run, whose result is the exit status. The readers return an optional within an
 * optional: the outer one says whether the text was valid, the inner one is the value to store,
 * which may be none. All options are read before GTK is touched, so a usage error is reported even
 * without a display. Process names and the GL setting depend on their order around GTK's start.
 */
#include "host/host_command.hpp"

#include "cli/framework/common_options.hpp"
#include "cli/framework/reporting.hpp"
#include "face/widget/tavrin_widget_bundle.hpp"
#include "host/application_id.hpp"
#include "host/remembered_places.hpp"
#include "host/session_bus.hpp"
#include "host/widget_host.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

namespace tavrin::host {

namespace {

using namespace cli;

// "auto" follows the desktop's preference: no fixed appearance.
std::optional<std::optional<Appearance>> hostAppearanceNamed(std::string_view name)
{
    // A present outer value holding an empty inner one: valid, but nothing fixed. An unknown word
    // such as "blue" gives an empty outer value below instead.
    if (name == "auto")
        return std::optional<Appearance>{};
    if (auto appearance = appearanceNamed(name))
        return appearance;
    return std::nullopt;
}

// "X,Y": whole logical pixels, each within what any desktop reaches.
std::optional<ScreenPoint> positionNamed(std::string_view text)
{
    // Both bounds are included: 100000 is taken, 100001 is not.
    constexpr int farthest = 100'000;
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    // The whole part must be a number, so "10px" fails because reading stops before its end.
    // `from_chars` takes a minus but neither a plus nor leading blanks, and reports a number too
    // large for an int as an error. "-20,300" gives -20 and 300; "1,2,3" fails, as the second part
    // is "2,3".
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

// Takes its syntax from the shared appearance option, so the flag is spelt the same and only the
// accepted values grow by "auto".
constexpr ValuedOption<std::optional<Appearance>> hostAppearanceOption{
    appearanceOption.syntax, hostAppearanceNamed, "auto, light or dark"};
constexpr ValuedOption<std::optional<ScreenPoint>> positionOption{
    {"--position", true},
    [](std::string_view text) -> std::optional<std::optional<ScreenPoint>> {
        // Returning `positionNamed(text)` directly would wrap its empty result in a present outer
        // value, and bad text would pass as a valid option with no position. Hence the test and
        // the separate `nullopt`.
        if (auto point = positionNamed(text))
            return point;
        return std::nullopt;
    },
    "X,Y in whole pixels"};
// A monitor's name as the desktop gives it: any text but a control character.
constexpr ValuedOption<std::optional<std::string>> outputOption{
    {"--output", true},
    [](std::string_view text) -> std::optional<std::optional<std::string>> {
        // The bytes are taken as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
        // negative, fall below 0x20 and have a name such as "Écran" refused. Spaces are allowed.
        if (text.empty() || std::any_of(text.begin(), text.end(), [](unsigned char byte) {
                return byte < 0x20 || byte == 0x7f;
            }))
            return std::nullopt;
        return std::string(text);
    },
    "a monitor's name, as `xrandr --listmonitors` or the compositor gives it"};
constexpr OptionSpec noWatchOption{"--no-watch", false};
constexpr OptionSpec traceOption{"--trace", false};
constexpr OptionSpec focusOption{"--focus", false};
// Valued options lend their own syntax here, so each flag is spelt in one place for both the
// command's list and its reader.
constexpr OptionSpec hostOptions[] = {
    familyOption.syntax, hostAppearanceOption.syntax,
    scaleOption.syntax,  containerOption,
    noWatchOption,       traceOption,
    focusOption,         positionOption.syntax,
    outputOption.syntax,
};

int runHost(const ParsedArguments& arguments)
{
    const auto configuration = bundledConfiguration();
    WidgetHostOptions options;
    // The bundle's first family is the default, set before the options are read so that `--family`
    // can replace it. This needs a bundle with at least one family.
    options.family = configuration.families().front();
    // The braces run all five reads, in this order, before the loop looks at the first result.
    // With both a bad scale and a bad position, the scale's message is the one reported.
    for (const auto& read : {readOption(arguments, familyOption, options.family),
                             readOption(arguments, hostAppearanceOption, options.appearance),
                             readOption(arguments, scaleOption, options.zoom),
                             readOption(arguments, positionOption, options.position),
                             readOption(arguments, outputOption, options.output)})
        if (!read)
            return reportUsageError(hostCommand(), read.error().message);
    options.placesFile = RememberedPlaces::defaultFile();
    options.fileManager = fileManagerFor(arguments);
    // Watching is on unless the flag turns it off, the reverse of the two flags below.
    options.watchContainer = !arguments.has(noWatchOption.name);
    options.traceLatency = arguments.has(traceOption.name);
    options.takeKeyboardFocus = arguments.has(focusOption.name);

    // The Wayland app id and the X11 instance name.
    g_set_prgname(applicationId());
    g_set_application_name(applicationName);
    // Everything is drawn with Cairo: GDK's GL set-up would only load the GL
    // driver (on Mesa, megabytes of LLVM). Not handed on to what the widget
    // opens.
    const bool glChosen = g_getenv("GDK_GL") != nullptr;
    if (!glChosen)
        g_setenv("GDK_GL", "disable", TRUE);
    (void)preventSessionBusAutolaunch();
    // Unlike `gtk_init`, this returns false instead of ending the process, which leaves the
    // message and exit status to us. It is given no arguments, so GTK's own command-line flags are
    // not read.
    const bool initialised = gtk_init_check(nullptr, nullptr);
    // Undone before the result is looked at, so the variable is gone whether or not GTK started.
    // GDK has read it by then.
    if (!glChosen)
        g_unsetenv("GDK_GL");
    if (!initialised) {
        reportError(hostCommand(),
                    "cannot open a display; the commands render and gallery draw without one");
        return exitUsage;
    }
    // The X11 class: GDK's start sets it from the id with a capital first
    // letter, which no desktop entry names.
    gdk_set_program_class(applicationId());
    // `configuration` lives in this frame, so it stays valid for as long as the host runs.
    return runWidgetHost(configuration, options);
}

} // namespace

const cli::Command& hostCommand()
{
    // Built once, at the first call, and the same object is returned from then on. It stores only
    // the address of `runHost`, which in turn calls this function for its error reports; by then
    // the object is complete. The help text is written by hand, so a change to `hostOptions`, to a
    // default or to an accepted range has to be repeated in it.
    static const cli::Command command{
        "host",
        "host [--family F] [--appearance auto|light|dark] [--scale S] [--container DIR] "
        "[--output NAME] [--position X,Y] [--no-watch] [--trace] [--focus]",
        "Shows the widget in a window of its own on the desktop, as the platform's widget\n"
        "host does: it asks for a new timeline at start, when the shown snapshot expires,\n"
        "and whenever a reload of the kind \"TavrinWidget\" is requested on the session bus\n"
        "(see `tavrin-widget reload`). A click on a habit's control parks a press for the\n"
        "main application and shows it at once; a click anywhere else opens\n"
        "\"tavrin://open\" with the desktop's handler for the scheme. Tab moves between the\n"
        "controls, Space or Enter presses one. Drag the widget to move it; a right click, the\n"
        "Menu key or Shift+F10 opens its menu (Open Tavrin, Size, Start at login, Close);\n"
        "Ctrl+W closes it. Its place and size are remembered per family and container in\n"
        "$XDG_STATE_HOME/tavrin-widget/places.json. Start at login writes an entry that\n"
        "starts this widget (family, container, monitor, position) in $XDG_CONFIG_HOME/autostart.\n"
        "A second start of the same family on the same container asks the running widget\n"
        "to show itself above the other windows for a moment (not on X11), without taking the\n"
        "keyboard, and exits. With --focus it brings the widget above the other windows with\n"
        "the keyboard on its first control, for a keyboard shortcut set in the desktop's\n"
        "settings; the widget goes back below once the keyboard leaves it.\n\n"
        "Options:\n"
        "  --family F         small (default), medium or large\n"
        "  --appearance A     auto (default: follow the desktop's light or dark preference),\n"
        "                     light or dark\n"
        "  --scale S          zoom, from 0.25 to 8 (default 1); the monitor's scale comes on top\n"
        "  --container DIR    use DIR as the shared container instead of the app group's\n"
        "  --output NAME      show the widget on that monitor (the output's name on Wayland,\n"
        "                     the RandR monitor's on X11); when it is missing, on the primary\n"
        "                     one (the first output on Wayland)\n"
        "  --position X,Y     put the widget there (logical pixels from the top-left of the\n"
        "                     monitor given by --output; without it, of the screen, or of the\n"
        "                     output on Wayland) instead of where it was\n"
        "  --no-watch         do not reload when the container's files change; only the\n"
        "                     timeline's own schedule and reload requests refresh the widget\n"
        "  --trace            print the time from each click to its repainted frame, and its\n"
        "                     stages (park, signal, timeline, layout, paint, present), and\n"
        "                     the monotonic microsecond of each frame, container change and\n"
        "                     reload signal; with each reload signal, how many sources the\n"
        "                     main context holds\n"
        "  --focus            bring the widget (started, or the running one) forward with\n"
        "                     the keyboard on its first control\n",
        hostOptions,
        0,
        &runHost,
    };
    return command;
}

} // namespace tavrin::host
