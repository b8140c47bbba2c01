#include "host/widget_host.hpp"

#include "cli/framework/dispatch.hpp"
#include "core/foundation/lossless_text.hpp"
#include "core/intent/intent_runner.hpp"
#include "core/storage/app_group.hpp"
#include "core/storage/container_lock.hpp"
#include "core/storage/queue_location.hpp"
#include "core/widgetkit/widget_center.hpp"
#include "core/widgetkit/widget_family_names.hpp"
#include "face/layouts/tavrin_widget_view.hpp"
#include "face/visuals/widget_size.hpp"
#include "host/application_id.hpp"
#include "host/click_trace.hpp"
#include "host/container_identity.hpp"
#include "host/container_watcher.hpp"
#include "host/desktop_appearance.hpp"
#include "host/desktop_monitors.hpp"
#include "host/main_context_sources.hpp"
#include "host/monitor_placement.hpp"
#include "host/reload_signal_subscriber.hpp"
#include "host/remembered_places.hpp"
#include "host/screen_readings.hpp"
#include "host/session_bus.hpp"
#include "host/shell_extension.hpp"
#include "host/shell_extension_dialog.hpp"
#include "host/shell_extension_enabling.hpp"
#include "host/single_instance.hpp"
#include "host/start_at_login.hpp"
#include "host/timeline_follower.hpp"
#include "host/widget_menu.hpp"
#include "host/widget_window.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/text/pango_text_measurer.hpp"

#include <gio/gio.h>
#include <glib-unix.h>
#include <gtk-layer-shell.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <fmt/format.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace tavrin::host {

namespace {

// A family the desktop does not offer is shown as small, as it is sized and
// laid out.
std::string shownName(WidgetFamily family)
{
    const auto name = nameOf(family);
    return std::string(name.empty() ? nameOf(WidgetFamily::systemSmall) : name);
}

std::string windowTitle(WidgetFamily family)
{
    return std::string(applicationName) + " (" + shownName(family) + ")";
}

// Whether or not the container exists yet: a fresh install shows the waiting
// message and is still one widget with one place.
std::string containerName(const WidgetHostOptions& options)
{
    auto container = options.fileManager.containerLocation(appGroupIdentifier());
    return container ? containerIdentity(*container) : std::string();
}

// The container a login starts the widget on: none for the app group's own,
// however it was named, since a login finds that afresh.
std::optional<std::string> containerToStart(const WidgetHostOptions& options)
{
    const std::string shown = containerName(options);
    const auto groupsOwn = FileManager::defaultManager().containerLocation(appGroupIdentifier());
    if (shown.empty() || (groupsOwn && containerIdentity(*groupsOwn) == shown))
        return std::nullopt;
    return shown;
}

// What starts this very widget again: at login, or from the shell extension.
StartedWidget startedWidget(const WidgetHostOptions& options)
{
    return {options.family, containerToStart(options), options.output, options.position};
}

AutostartEntry autostartEntry(const WidgetHostOptions& options)
{
    return {cli::programPath(cli::Program::headless), applicationId(), windowTitle(options.family),
            startedWidget(options)};
}

// This start's options as the shell extension hands them to the host it
// starts: the same widget on the same container.
std::vector<std::string> shellArguments(const WidgetHostOptions& options)
{
    auto arguments = hostArguments(startedWidget(options));
    arguments.erase(arguments.begin());
    if (options.appearance) {
        arguments.emplace_back("--appearance");
        arguments.emplace_back(*options.appearance == Appearance::dark ? "dark" : "light");
    }
    if (options.zoom != 1) {
        arguments.emplace_back("--scale");
        arguments.push_back(fmt::format("{}", options.zoom));
    }
    for (const auto& [set, option] : {std::pair{!options.watchContainer, "--no-watch"},
                                      std::pair{options.traceLatency, "--trace"},
                                      std::pair{options.takeKeyboardFocus, "--focus"}})
        if (set)
            arguments.emplace_back(option);
    return arguments;
}

// An enabled extension listens within milliseconds; longer means the shell
// could not load it.
constexpr guint extensionStartMilliseconds = 3000;

// How the companion extension takes part in this start.
enum class ShellHandOver { handed, notNeeded, extensionMissing };

// GNOME's Wayland session lets no window keep itself below the others: there
// the companion extension starts the widget and keeps its window. Without the
// extension the widget is a plain window, and says how to get the extension.
ShellHandOver handOverToShell(const WidgetHostOptions& options)
{
#ifdef GDK_WINDOWING_WAYLAND
    if (!GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default()) || gtk_layer_is_supported() ||
        !shellToken().empty())
        return ShellHandOver::notNeeded;
    if (!shellExtensionListening()) {
        std::fprintf(stderr,
                     "tavrin-widget host: this desktop offers no layer shell, so the widget is a "
                     "plain window; on GNOME, enable its extension with \"gnome-extensions enable "
                     "%s\" (after installing it, log out and in once)\n",
                     shellExtensionUuid);
        return gnomeShellRunning() ? ShellHandOver::extensionMissing : ShellHandOver::notNeeded;
    }
    if (auto started = startThroughShell(shellArguments(options)); !started) {
        std::fprintf(stderr,
                     "tavrin-widget host: the desktop extension did not start the widget (%s); "
                     "it is shown as a plain window\n",
                     withControlsEscaped(started.error()).c_str());
        return ShellHandOver::notNeeded;
    }
    std::printf("tavrin-widget host: the desktop extension shows the %s widget\n",
                shownName(options.family).c_str());
    return ShellHandOver::handed;
#else
    (void)options;
    return ShellHandOver::notNeeded;
#endif
}

// The monitors a place is held to. A layer surface's margins count from its
// output's corner, so there the first output stands at the origin.
std::vector<MonitorArea> monitorAreas(bool fromOrigin)
{
    std::vector<MonitorArea> areas;
    for (const auto& monitor : desktopMonitors()) {
        areas.push_back(monitor.area);
        if (fromOrigin) {
            areas.back().x = areas.back().y = 0;
            break;
        }
    }
    return areas;
}

// Everything one running host holds, on the main context.
class Host {
public:
    Host(const TavrinWidgetConfiguration& configuration, const WidgetHostOptions& options,
         GMainLoop* loop, bool offerShellExtension)
        : m_configuration(configuration.withProvider(TavrinWidgetProvider(options.fileManager)))
        , m_options(options)
        , m_loop(loop)
        , m_places(options.placesFile, containerName(options), options.family)
        , m_runner(options.fileManager)
        , m_startAtLogin(AutostartDirectories::fromEnvironment(), autostartEntry(options))
    {
        const RememberedPlace remembered = m_places.load();
        m_family = remembered.family.value_or(options.family);
        m_size = widgetSize(m_family);
        if (!options.appearance)
            m_desktopAppearance = std::make_unique<DesktopAppearance>(
                [this](Appearance appearance) { m_window->setAppearance(appearance); });
        const Appearance appearance = options.appearance.value_or(
            m_desktopAppearance ? m_desktopAppearance->current() : Appearance::light);

        m_window = std::make_unique<WidgetWindow>(
            m_size, options.zoom, windowTitle(m_family), appearance,
            WidgetWindow::Handlers{
                [this](const ButtonAction& action) { press(action); },
                [](const std::string& url) { openURL(url); },
                [this] { g_main_loop_quit(m_loop); },
                [this](std::int64_t paintMicroseconds) { framePainted(paintMicroseconds); },
                [this](const GdkEvent* trigger) { showMenu(trigger); },
                [this](ScreenPoint point) { moved(point); },
            });
        m_menu = std::make_unique<WidgetMenu>(WidgetMenu::Handlers{
            [] { openURL(openAppURL()); },
            [this](WidgetFamily family) { changeFamily(family); },
            [this](bool start) { return changeStartAtLogin(start); },
            offerShellExtension ? std::function<void()>([this] { askToEnableShellExtension(); })
                                : std::function<void()>(),
            [this] { g_main_loop_quit(m_loop); },
        });
        if (offerShellExtension)
            m_extensionWatch =
                std::make_unique<ShellExtensionWatch>([this] { extensionListening(); });
        placeAtStart(remembered);
        m_monitorChanges = std::make_unique<MonitorChanges>([this] { monitorsChanged(); });

        makeFollower();

        m_subscriber = std::make_unique<ReloadSignalSubscriber>([this](std::string_view kind) {
            if (m_options.traceLatency) {
                traceMoment("reload-signalled");
                // Counted where a reload of another kind asks for it alone, so
                // that a long run can show its sources neither pile up nor leak.
                std::printf("main-context-sources %zu\n", m_sources.count());
                std::fflush(stdout);
            }
            m_follower->reloadTimelines(kind);
        });
        // A press parks off the main thread and asks for the reload there;
        // the main context tells the other hosts and reloads this one.
        WidgetCenter::shared().setReloadSink([this](std::string_view kind) {
            m_trace.parked(g_get_monotonic_time());
            g_main_context_invoke_full(
                nullptr, G_PRIORITY_DEFAULT, &Host::reloadOnMainContext,
                new ReloadRequest{this, std::string(kind)},
                [](gpointer request) { delete static_cast<ReloadRequest*>(request); });
        });

        if (options.watchContainer) {
            m_watcher = std::make_unique<ContainerWatcher>(
                [fileManager = options.fileManager] {
                    return fileManager.containerLocation(appGroupIdentifier());
                },
                [this] {
                    if (m_options.traceLatency)
                        traceMoment("container-changed");
                    m_follower->requestTimeline();
                });
        }
    }

    void start()
    {
        m_follower->requestTimeline();
        m_window->present();
    }

    void showBriefly() { m_window->showBriefly(); }
    // Whether the widget should go on as the one the shell starts.
    bool handsToShell() const { return m_handToShell; }
    void takeKeyboardFocus(const std::string& startupId) { m_window->takeKeyboardFocus(startupId); }

    // Lets the presses in flight finish and their reload requests leave;
    // the requests they queued here are handled while this host still lives.
    void stop()
    {
        m_runner.waitForRuns();
        WidgetCenter::shared().setReloadSink({});
        for (int round = 0; round < 100 && g_main_context_pending(nullptr); ++round)
            g_main_context_iteration(nullptr, FALSE);
        m_subscriber->flush();
        m_monitorChanges.reset();
        if (m_trimSource != 0)
            g_source_remove(m_trimSource);
        m_trimSource = 0;
        if (m_extensionSilent != 0)
            g_source_remove(m_extensionSilent);
        m_extensionSilent = 0;
        m_extensionWatch.reset();
    }

private:
    struct ReloadRequest {
        Host* host;
        std::string kind;
    };

    static gboolean reloadOnMainContext(gpointer data)
    {
        auto* request = static_cast<ReloadRequest*>(data);
        // Sent from the main thread, not the press's own: GDBus keeps the last
        // serial of every thread that ever sent and forgets none, so a thread
        // per press would grow that table for as long as the widget runs.
        request->host->m_subscriber->broadcast(request->kind);
        request->host->m_trace.signalled(g_get_monotonic_time());
        request->host->m_follower->reloadTimelines(request->kind);
        return G_SOURCE_REMOVE;
    }

    int shownWidth() const { return int(std::ceil(m_size.width * m_options.zoom)); }
    int shownHeight() const { return int(std::ceil(m_size.height * m_options.zoom)); }

    bool onLayerSurface() const
    {
        return std::string_view(m_window->surface().kind()) == "layer-shell";
    }

    // On the monitor asked for, else on the one it was left on; from the
    // screen's corner where neither names one. A widget without a place takes
    // one clear of its container's other widgets.
    void placeAtStart(const RememberedPlace& remembered)
    {
        const auto wanted = m_options.output
                                ? m_options.output
                                : (m_options.position ? std::nullopt : remembered.monitor);
        const auto monitors = desktopMonitors();
        const Monitor* monitor = nullptr;
        if (wanted) {
            const auto choice = chooseMonitor(monitors, *wanted);
            monitor = choice.monitor;
            if (monitor && !choice.found)
                std::fprintf(stderr,
                             "tavrin-widget host: no monitor named \"%s\"; the widget is on "
                             "the primary one, \"%s\"\n",
                             withControlsEscaped(*wanted).c_str(),
                             withControlsEscaped(monitor->name).c_str());
        }
        if (!m_options.position && !remembered.point) {
            if (!monitor && !monitors.empty())
                monitor = chooseMonitor(monitors, {}).monitor;
            if (monitor)
                placeOn(*monitor, claimFreeSpot(*monitor));
            return;
        }
        if (monitor) {
            auto offset = m_options.position;
            if (!offset && remembered.monitor == wanted)
                offset = remembered.point;
            placeOn(*monitor, offset.value_or(ScreenPoint{}));
            // Elsewhere until its own monitor comes back.
            m_home = wanted;
            m_away = monitor->name != *wanted;
            return;
        }
        if (auto point = m_options.position ? m_options.position : remembered.point)
            m_window->placeAt(placeOnMonitors(*point, shownWidth(), shownHeight(),
                                              monitorAreas(onLayerSurface())));
    }

    // The topmost, leftmost spot on `monitor` clear of the container's other
    // widgets, from its corner; claimed in the places file at once.
    ScreenPoint claimFreeSpot(const Monitor& monitor)
    {
        const bool layer = onLayerSurface();
        // Where monitors have no names, places count from the screen's corner
        // (the output's on Wayland).
        const ScreenPoint origin = monitor.name.empty() && !layer
                                       ? ScreenPoint{monitor.area.x, monitor.area.y}
                                       : ScreenPoint{};
        ScreenPoint spot;
        const auto choose = [&](const std::vector<NeighbourPlace>& neighbours) {
            std::vector<MonitorArea> taken;
            for (const auto& neighbour : neighbours) {
                if (neighbour.monitor.value_or(std::string()) != monitor.name)
                    continue;
                const auto size = widgetSize(neighbour.family);
                taken.push_back({neighbour.point.x - origin.x, neighbour.point.y - origin.y,
                                 int(std::ceil(size.width * m_options.zoom)),
                                 int(std::ceil(size.height * m_options.zoom))});
            }
            spot = freeSpot({0, 0, monitor.area.width, monitor.area.height}, shownWidth(),
                            shownHeight(), taken);
            return RememberedPlace{ScreenPoint{origin.x + spot.x, origin.y + spot.y}, std::nullopt,
                                   monitor.name.empty() ? std::nullopt
                                                        : std::optional<std::string>(monitor.name)};
        };
        // A file it must leave alone asks nothing: the spot is then its own.
        if (!m_places.claimPlace(choose).point)
            choose({});
        return spot;
    }

    // At `offset` from the monitor's corner, wholly on that monitor.
    void placeOn(const Monitor& monitor, ScreenPoint offset)
    {
        if (!monitor.name.empty())
            m_home = monitor.name;
        m_homeOffset = offset;
        m_away = false;
        const bool layer = onLayerSurface();
        // A layer surface counts from its output's corner.
        const MonitorArea area =
            layer ? MonitorArea{0, 0, monitor.area.width, monitor.area.height} : monitor.area;
        const ScreenPoint point{area.x + offset.x, area.y + offset.y};
        m_window->placeAt(placeOnMonitors(point, shownWidth(), shownHeight(), {&area, 1}),
                          layer ? waylandMonitorNamed(monitor.name) : nullptr);
    }

    // A drag never leaves it off every monitor: it is pulled wholly onto the
    // one holding most of it (a layer surface moves to that output), and
    // remembered from that monitor's corner where the desktop names monitors.
    void moved(ScreenPoint point)
    {
        const auto monitors = desktopMonitors();
        if (monitors.empty()) {
            m_places.rememberPoint(point);
            return;
        }
        const bool layer = onLayerSurface();
        // A layer surface counts from its output's corner; one the compositor
        // placed is on the first, as its start assumed.
        const int shown = layer ? std::max(0, gtkMonitorIndex(m_window->surface().shownOn())) : 0;
        const ScreenPoint origin = layer && shown < int(monitors.size())
                                       ? ScreenPoint{monitors[shown].area.x, monitors[shown].area.y}
                                       : ScreenPoint{};
        const ScreenPoint onScreen{origin.x + point.x, origin.y + point.y};
        const Monitor& target = *restingMonitor(onScreen, shownWidth(), shownHeight(), monitors);
        const ScreenPoint kept =
            placeOnMonitors(onScreen, shownWidth(), shownHeight(), {&target.area, 1});
        const ScreenPoint offset{kept.x - target.area.x, kept.y - target.area.y};
        const int targetIndex = int(&target - monitors.data());
        if (layer && targetIndex != shown)
            m_window->placeAt(offset, gtkMonitorAt(targetIndex));
        else if (kept != onScreen)
            m_window->placeAt(layer ? offset : kept);
        if (target.name.empty())
            m_places.rememberPoint(layer ? offset : kept);
        else
            m_places.rememberPoint(offset, target.name);
        // Where the user put it is its home now, whatever comes back.
        m_home = target.name.empty() ? std::nullopt : std::optional<std::string>(target.name);
        m_homeOffset = offset;
        m_away = false;
    }

    // Its own monitor gone, it waits on the primary one at the same offset;
    // back, it returns there, unless the user has moved it meanwhile.
    void monitorsChanged()
    {
        if (!m_home)
            return;
        const auto monitors = desktopMonitors();
        const auto choice = chooseMonitor(monitors, *m_home);
        if (!choice.monitor || choice.found != m_away)
            return;
        const std::string home = *m_home;
        const ScreenPoint offset = m_homeOffset;
        placeOn(*choice.monitor, offset);
        m_home = home;
        m_away = !choice.found;
    }

    void makeFollower()
    {
        TimelineProviderContext context;
        context.family = m_family;
        context.displaySize = {m_size.width, m_size.height};
        // A main application that syncs holds the container's lock while the
        // new snapshot stands beside the presses it includes; reading then
        // would show those presses applied twice.
        auto readGate = [fileManager = m_options.fileManager]() -> std::shared_ptr<void> {
            auto lock = ContainerLock::take(fileManager, ContainerLock::Mode::shared,
                                            std::chrono::milliseconds{0});
            if (lock.busy())
                return nullptr;
            return std::make_shared<ContainerLock>(std::move(lock));
        };
        m_follower = std::make_unique<TimelineFollower>(
            m_configuration.provider(), context, m_configuration.kind(),
            [this](const TavrinWidgetEntry& entry) { show(entry); },
            TimelineFollower::ReadGate{std::move(readGate)});
    }

    void show(const TavrinWidgetEntry& entry)
    {
        m_trace.entryReady(g_get_monotonic_time());
        ui::Environment environment;
        environment.widgetFamily = m_family;
        // A measurer keeps every text it set, so each frame has its own; it
        // sets them as the window draws them, which then draws those settings.
        const double drawingScale =
            m_options.zoom * std::max(1, gtk_widget_get_scale_factor(m_window->widget()));
        const ui::PangoTextMeasurer measurer(drawingScale);
        auto layout =
            ui::layout(m_configuration.hostedContent(entry), m_size, environment, measurer);
        m_trace.laidOut(g_get_monotonic_time());
        const auto readings = screenReadings(layout, entry.state.snapshot());
        m_window->show(std::move(layout), readings);
    }

    void showMenu(const GdkEvent* trigger)
    {
        GtkWidget* anchor = m_window->focusedControl();
        m_menu->popUp(anchor ? anchor : m_window->widget(), trigger, m_family,
                      m_startAtLogin.enabled());
    }

    // The shell enables the extension at once, or not before the next login.
    void askToEnableShellExtension()
    {
        GtkWindow* parent = GTK_WINDOW(gtk_widget_get_toplevel(m_window->widget()));
        offerShellExtension(parent, [this, alive = std::weak_ptr<bool>(m_alive)] {
            enableShellExtension([this, alive](Result<void, std::string> enabled) {
                if (alive.expired())
                    return;
                if (enabled) {
                    if (m_extensionSilent == 0)
                        m_extensionSilent = g_timeout_add(extensionStartMilliseconds,
                                                          &Host::extensionStayedSilent, this);
                    return;
                }
                extensionNotEnabled(enabled.error());
            });
        });
    }

    static gboolean extensionStayedSilent(gpointer data)
    {
        auto* self = static_cast<Host*>(data);
        self->m_extensionSilent = 0;
        self->extensionNotEnabled("the shell enabled it, but it did not start");
        return G_SOURCE_REMOVE;
    }

    void extensionNotEnabled(const std::string& reason)
    {
        std::fprintf(stderr, "tavrin-widget host: cannot enable the desktop extension: %s\n",
                     withControlsEscaped(reason).c_str());
        explainShellExtensionFailure(GTK_WINDOW(gtk_widget_get_toplevel(m_window->widget())),
                                     reason);
    }

    // Once the extension listens, this plain window gives way to the widget
    // the shell starts, which keeps the desktop layer.
    void extensionListening()
    {
        m_handToShell = true;
        g_main_loop_quit(m_loop);
    }

    bool changeStartAtLogin(bool start)
    {
        auto changed = start ? m_startAtLogin.enable() : m_startAtLogin.disable();
        if (!changed)
            std::fprintf(stderr, "tavrin-widget host: %s\n", changed.error().c_str());
        return changed.has_value();
    }

    // In place: the same window, its new size, and a timeline asked for it.
    void changeFamily(WidgetFamily family)
    {
        if (family == m_family)
            return;
        m_family = family;
        m_size = widgetSize(family);
        m_window->resize(m_size, windowTitle(family));
        m_places.rememberFamily(family);
        makeFollower();
        m_follower->requestTimeline();
    }

    void press(const ButtonAction& action)
    {
        if (m_options.traceLatency)
            m_trace.pressed(g_get_monotonic_time());
        if (!m_runner.run(action))
            std::fprintf(stderr, "tavrin-widget host: no intent named \"%s\"\n",
                         action.intentName.c_str());
    }

    void framePainted(std::int64_t paintMicroseconds)
    {
        // Laying out and painting leave freed pages in the heap; once the
        // frame is out they go back to the system, and the host stays small.
        if (m_trimSource == 0)
            m_trimSource = g_idle_add_full(
                G_PRIORITY_LOW,
                [](gpointer data) -> gboolean {
                    static_cast<Host*>(data)->m_trimSource = 0;
                    malloc_trim(0);
                    return G_SOURCE_REMOVE;
                },
                this, nullptr);
        if (auto line = m_trace.presented(g_get_monotonic_time(), paintMicroseconds)) {
            std::printf("%s\n", line->c_str());
            std::fflush(stdout);
        }
        if (m_options.traceLatency)
            traceMoment("frame");
    }

    // When something the latency of a change is measured by happened, in
    // microseconds of the monotonic clock.
    static void traceMoment(const char* what)
    {
        std::printf("%s %lld\n", what, static_cast<long long>(g_get_monotonic_time()));
        std::fflush(stdout);
    }

    // Through the desktop's handler for the URL's scheme; the widget itself
    // never runs a command.
    static void openURL(const std::string& url)
    {
        GdkAppLaunchContext* context =
            gdk_display_get_app_launch_context(gdk_display_get_default());
        if (sessionBusAutolaunchPrevented())
            g_app_launch_context_unsetenv(G_APP_LAUNCH_CONTEXT(context), sessionBusAddressVariable);
        g_app_info_launch_default_for_uri_async(url.c_str(), G_APP_LAUNCH_CONTEXT(context), nullptr,
                                                &Host::opened, new std::string(url));
        g_object_unref(context);
    }

    static void opened(GObject*, GAsyncResult* result, gpointer data)
    {
        std::unique_ptr<std::string> url(static_cast<std::string*>(data));
        GError* error = nullptr;
        if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
            std::fprintf(stderr, "tavrin-widget host: cannot open %s: %s\n", url->c_str(),
                         error->message);
            g_error_free(error);
        }
    }

    const TavrinWidgetConfiguration m_configuration;
    const WidgetHostOptions& m_options;
    GMainLoop* m_loop;
    RememberedPlaces m_places;
    WidgetFamily m_family;
    ui::Size m_size;
    IntentRunner m_runner;
    StartAtLogin m_startAtLogin;
    std::unique_ptr<DesktopAppearance> m_desktopAppearance;
    std::unique_ptr<WidgetWindow> m_window;
    std::unique_ptr<WidgetMenu> m_menu;
    std::unique_ptr<TimelineFollower> m_follower;
    std::unique_ptr<ReloadSignalSubscriber> m_subscriber;
    std::unique_ptr<ContainerWatcher> m_watcher;
    ClickTrace m_trace;
    MainContextSources m_sources;
    guint m_trimSource = 0;
    // The monitor the widget belongs on and its offset there; away while it
    // waits on another for that one to come back.
    std::optional<std::string> m_home;
    ScreenPoint m_homeOffset;
    bool m_away = false;
    bool m_handToShell = false;
    std::unique_ptr<ShellExtensionWatch> m_extensionWatch;
    guint m_extensionSilent = 0;
    // Answers that come after the host is gone find it expired.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<MonitorChanges> m_monitorChanges;
};

// The id the desktop gave this launch, so that the window it asks for may
// take the focus: X11's startup notification or Wayland's activation token.
std::string launchStartupId()
{
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const char* value = g_getenv(name);
        if (value && *value && g_utf8_validate(value, -1, nullptr))
            return value;
    }
    return {};
}

gboolean quitLoop(gpointer loop)
{
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_CONTINUE;
}

} // namespace

int runWidgetHost(const TavrinWidgetConfiguration& configuration, const WidgetHostOptions& options)
{
    const ShellHandOver handOver = handOverToShell(options);
    if (handOver == ShellHandOver::handed)
        return 0;
    const std::string identity = shownName(options.family) + "\n" + containerName(options);
    Host* running = nullptr;
    SingleInstance::Requests requests{
        [&running] {
            if (running)
                running->showBriefly();
        },
        [&running](const std::string& startupId) {
            if (running)
                running->takeKeyboardFocus(startupId);
        },
    };
    const std::string startupId = launchStartupId();
    auto instance = SingleInstance::claim(
        identity, std::move(requests),
        options.takeKeyboardFocus ? std::optional<std::string>(startupId) : std::nullopt);
    if (!instance) {
        std::printf("tavrin-widget host: the %s widget is already shown for this container; "
                    "it was asked to %s\n",
                    shownName(options.family).c_str(),
                    options.takeKeyboardFocus ? "take the keyboard" : "show itself");
        return 0;
    }

    // The widget shows its waiting message for a container it refuses; the
    // reason is said once here.
    if (auto trusted = trustedContainer(options.fileManager); !trusted)
        std::fprintf(stderr, "tavrin-widget host: %s\n",
                     withControlsEscaped(trusted.error().description).c_str());
    else if (*trusted && (*trusted)->othersMayWrite)
        std::fprintf(stderr,
                     "tavrin-widget host: warning: other users may write in the container %s\n",
                     withControlsEscaped((*trusted)->path.string()).c_str());

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    const guint interrupt = g_unix_signal_add(SIGINT, &quitLoop, loop);
    const guint terminate = g_unix_signal_add(SIGTERM, &quitLoop, loop);
    bool handsToShell = false;
    {
        Host host(configuration, options, loop, handOver == ShellHandOver::extensionMissing);
        running = &host;
        host.start();
        if (options.takeKeyboardFocus)
            host.takeKeyboardFocus(startupId);
        g_main_loop_run(loop);
        running = nullptr;
        host.stop();
        handsToShell = host.handsToShell();
    }
    g_source_remove(interrupt);
    g_source_remove(terminate);
    g_main_loop_unref(loop);
    if (handsToShell) {
        // The shell's widget claims the same name; this one lets it go first.
        instance.reset();
        if (handOverToShell(options) != ShellHandOver::handed)
            return 1;
    }
    return 0;
}

} // namespace tavrin::host
