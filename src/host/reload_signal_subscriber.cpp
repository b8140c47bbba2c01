/*
 * Joins a widget host to the session bus: it hears reload signals from other processes, sends its
 * own and holds a bus name by which hosts can be counted. The constructor connects, subscribes and
 * then asks for the name; the destructor undoes this in reverse. Without a bus the object still
 * exists, and its other methods do nothing.
 */
#include "host/reload_signal_subscriber.hpp"

#include "core/widgetkit/reload_signal.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace tavrin::host {

// Its address is the signal callback's user data, so it must stay put and alive until the
// unsubscribe.
struct ReloadSignalSubscriber::Connection {
    ReloadHandler onReload;
    GDBusConnection* bus = nullptr;
    guint subscription = 0;
    guint ownership = 0;

    static void received(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*,
                         const gchar*, GVariant* parameters, gpointer data)
    {
        auto* self = static_cast<Connection*>(data);
        // Our own presses already reloaded this window before they were sent.
        const gchar* ownName = g_dbus_connection_get_unique_name(bus);
        if (sender && ownName && g_strcmp0(sender, ownName) == 0)
            return;
        // The type is checked first because g_variant_get requires a matching format, and any
        // process on the bus may send other arguments.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(s)")))
            return;
        const gchar* kind = nullptr;
        // "&s" borrows the string from the parameters instead of copying it, so it must not be
        // kept past this call.
        g_variant_get(parameters, "(&s)", &kind);
        self->onReload(kind);
    }
};

ReloadSignalSubscriber::ReloadSignalSubscriber(ReloadHandler onReload)
    : m_connection(std::make_unique<Connection>())
{
    m_connection->onReload = std::move(onReload);
    GError* error = nullptr;
    m_connection->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!m_connection->bus) {
        std::fprintf(
            stderr,
            "tavrin-widget host: no session bus, so reloads from outside do not reach this "
            "window (%s)\n",
            error->message);
        g_error_free(error);
        return;
    }
    const auto& address = reloadSignalAddress();
    const std::string member(reloadSignalMember);
    // The null sender accepts the signal from any connection; interface, member and object path
    // narrow it down.
    m_connection->subscription = g_dbus_connection_signal_subscribe(
        m_connection->bus, nullptr, address.interfaceName.c_str(), member.c_str(),
        address.objectPath.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Connection::received,
        m_connection.get(), nullptr);
    // Requested after the match rule on the same connection, so a counted
    // host is one that already hears the signal.
    const std::string name = hostBusName(address, static_cast<long>(::getpid()));
    // Without queueing, a name already taken is simply not obtained, and the host does not wait
    // for it.
    m_connection->ownership = g_bus_own_name_on_connection(m_connection->bus, name.c_str(),
                                                           G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                                                           nullptr, nullptr, nullptr, nullptr);
}

ReloadSignalSubscriber::~ReloadSignalSubscriber()
{
    if (!m_connection->bus)
        return;
    // The name goes first, so the host stops being counted before it stops hearing. The bus
    // reference goes last, as the unsubscribe still needs it.
    g_bus_unown_name(m_connection->ownership);
    g_dbus_connection_signal_unsubscribe(m_connection->bus, m_connection->subscription);
    g_object_unref(m_connection->bus);
}

void ReloadSignalSubscriber::broadcast(std::string_view kind) const
{
    if (!m_connection->bus)
        return;
    const auto& address = reloadSignalAddress();
    const std::string member(reloadSignalMember);
    const std::string kindText(kind);
    // D-Bus strings must be UTF-8. As the length is passed, a kind with a NUL inside is refused
    // too, not cut short.
    if (!g_utf8_validate(kindText.c_str(), static_cast<gssize>(kindText.size()), nullptr))
        return;
    // The null destination makes it a broadcast. The call only queues the message and its errors
    // are ignored.
    g_dbus_connection_emit_signal(m_connection->bus, nullptr, address.objectPath.c_str(),
                                  address.interfaceName.c_str(), member.c_str(),
                                  g_variant_new("(s)", kindText.c_str()), nullptr);
}

void ReloadSignalSubscriber::flush() const
{
    // Blocks until queued messages are written out, which matters to a process about to exit after
    // a broadcast.
    if (m_connection->bus)
        g_dbus_connection_flush_sync(m_connection->bus, nullptr, nullptr);
}

} // namespace tavrin::host
