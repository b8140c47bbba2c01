#include "app/window/window_application.hpp"

#include "app/commands/command_line.hpp"
#include "app/commands/open_command.hpp"
#include "app/store/store_location.hpp"
#include "app/window/habit_window.hpp"
#include "core/foundation/date.hpp"

#include <fmt/format.h>
#include <gtk/gtk.h>
#include <memory>

namespace tavrin::app {

namespace {

// The main application's bundle id: its desktop entry's name, and the bus
// name a second open finds the first by.
constexpr const char* applicationID = TAVRIN_APP_BUNDLE_IDENTIFIER;
constexpr std::string_view programName = "tavrin open";

struct WindowState {
    FileManager fileManager = FileManager::defaultManager();
    std::chrono::microseconds clockOffset{};
    std::unique_ptr<HabitWindow> window;
    int exitStatus = exitSuccess;
};

void fail(WindowState& state, int exitStatus, std::string_view message)
{
    fmt::print(stderr, "{}: {}\n", programName, message);
    state.exitStatus = exitStatus;
}

// The first open makes the window; every open, this one's or a later
// start's, brings it forward.
void bringForward(GApplication* application, WindowState& state)
{
    if (!state.window) {
        auto storeFile = defaultStoreFile();
        if (!storeFile) {
            fail(state, exitUsage, storeFile.error().description);
            return;
        }
        auto editing = HabitEditing::open(state.fileManager, state.clockOffset);
        if (!editing) {
            fail(state, exitSystemFailure, editing.error().message);
            return;
        }
        state.window = std::make_unique<HabitWindow>(GTK_APPLICATION(application),
                                                     std::move(*editing), storeFile->parent_path());
    }
    state.window->bringForward();
}

void activated(GApplication* application, gpointer data)
{
    bringForward(application, *static_cast<WindowState*>(data));
}

void opened(GApplication* application, GFile**, gint, const gchar*, gpointer data)
{
    bringForward(application, *static_cast<WindowState*>(data));
}

} // namespace

int runWindowApplication(std::span<const std::string> arguments)
{
    const AppCommand& command = openCommand();
    for (const auto& argument : arguments)
        if (argument == "--help" || argument == "-h") {
            fmt::print("{}", commandHelp(command));
            return exitSuccess;
        }
    auto parsed = parseCommandArguments(command, arguments);
    if (!parsed) {
        fmt::print(stderr, "{}: {}\n", programName, parsed.error().message);
        return exitUsage;
    }
    WindowState state;
    if (auto container = parsed->value("--container")) {
        if (container->empty()) {
            fmt::print(stderr, "{}: --container: the path is empty\n", programName);
            return exitUsage;
        }
        state.fileManager = FileManager::withContainer(*container);
    }
    if (auto now = parsed->value("--now")) {
        auto date = parseInternetDate(*now);
        if (!date) {
            fmt::print(stderr, "{}: --now: \"{}\" is not an internet date-time\n", programName,
                       *now);
            return exitUsage;
        }
        state.clockOffset = *date - currentDate();
    }
    for (const auto& operand : parsed->operands)
        if (!isOpenURL(operand)) {
            fmt::print(stderr, "{}: \"{}\" is not {}\n", programName, operand, openURL);
            return exitUsage;
        }
    // The X11 class, as the desktop entry's StartupWMClass says, so docks
    // match the window to the entry; Wayland takes the application's id.
    g_set_prgname(applicationID);
    if (!gtk_init_check(nullptr, nullptr)) {
        fmt::print(stderr, "{}: cannot open the display (is DISPLAY or WAYLAND_DISPLAY set?)\n",
                   programName);
        return exitUsage;
    }

    // An id the bus cannot carry (a build's own choice) leaves each start a
    // window of its own.
    GtkApplication* application =
        gtk_application_new(g_application_id_is_valid(applicationID) ? applicationID : nullptr,
                            G_APPLICATION_HANDLES_OPEN);
    g_signal_connect(application, "activate", G_CALLBACK(activated), &state);
    g_signal_connect(application, "open", G_CALLBACK(opened), &state);
    // GApplication takes the URL to the running window; the options were
    // read above and stay with this start.
    std::vector<std::string> forwarded{"tavrin-window"};
    forwarded.insert(forwarded.end(), parsed->operands.begin(), parsed->operands.end());
    std::vector<char*> argv;
    for (auto& argument : forwarded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int status = g_application_run(G_APPLICATION(application),
                                         static_cast<int>(forwarded.size()), argv.data());
    state.window.reset();
    g_object_unref(application);
    return status != 0 ? status : state.exitStatus;
}

} // namespace tavrin::app
