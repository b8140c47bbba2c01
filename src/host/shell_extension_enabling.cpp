/*
 * Talks to GNOME Shell over the session bus to turn the extension on and to notice when it is
 * there. The enabling call is asynchronous: the callback travels on the heap to the reply handler,
 * which turns a bus error or a refusal into a failure. The watch is independent of that call and
 * reports the extension taking its own bus name.
 */
#include "host/shell_extension_enabling.hpp"

#include "host/session_bus.hpp"
#include "host/shell_extension.hpp"

#include <gio/gio.h>

#include <memory>
#include <utility>

namespace tavrin::host {

namespace {

constexpr const char* shellService = "org.gnome.Shell";
constexpr const char* shellPath = "/org/gnome/Shell";
constexpr const char* shellExtensionsInterface = "org.gnome.Shell.Extensions";
constexpr gint shellCallTimeoutMilliseconds = 5000;

using EnablingDone = std::function<void(Result<void, std::string>)>;

void enablingAnswered(GObject* bus, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<EnablingDone> done(static_cast<EnablingDone*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    // A null reply means `error` is set, be it for a timeout, an absent shell or a reply of
    // another type than the (b) asked for.
    if (!reply) {
        std::string reason = error->message;
        g_error_free(error);
        (*done)(failed(std::move(reason)));
        return;
    }
    gboolean enabled = FALSE;
    g_variant_get(reply, "(b)", &enabled);
    g_variant_unref(reply);
    if (!enabled) {
        (*done)(failed(std::string("the shell does not know the extension yet")));
        return;
    }
    (*done)({});
}

void extensionAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data)
{
    (*static_cast<std::function<void()>*>(data))();
}

} // namespace

bool gnomeShellRunning()
{
    return sessionBusNameOwned(shellService);
}

void enableShellExtension(std::function<void(Result<void, std::string>)> done)
{
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // Here `done` runs before this function returns; otherwise it runs later, from the main loop.
    if (!bus) {
        done(failed(std::string("no session bus")));
        return;
    }
    g_dbus_connection_call(bus, shellService, shellPath, shellExtensionsInterface,
                           "EnableExtension", g_variant_new("(s)", shellExtensionUuid),
                           G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
                           shellCallTimeoutMilliseconds, nullptr, &enablingAnswered,
                           new EnablingDone(std::move(done)));
    // The pending call keeps its own reference to the connection.
    g_object_unref(bus);
}

ShellExtensionWatch::ShellExtensionWatch(std::function<void()> listening)
    : m_listening(std::move(listening))
{
    // GLib is given the address of m_listening, so the object must stay where it is. The handler
    // also runs if the name is already owned when watching starts, and again whenever it gains an
    // owner later.
    m_watch =
        g_bus_watch_name(G_BUS_TYPE_SESSION, shellExtensionService, G_BUS_NAME_WATCHER_FLAGS_NONE,
                         &extensionAppeared, nullptr, &m_listening, nullptr);
}

ShellExtensionWatch::~ShellExtensionWatch()
{
    g_bus_unwatch_name(m_watch);
}

} // namespace tavrin::host
