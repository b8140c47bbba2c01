/*
 * Talks to the shell extension over the session bus. Starting a program is a blocking call whose
 * failure comes back as text, while a placement's calls are sent without waiting for a result. The
 * token ties a placement to its window: each outgoing call carries it, and a Moved signal with
 * another token is dropped. A placement subscribes when constructed and unsubscribes when
 * destroyed; without a bus it does nothing.
 */
#include "host/shell_extension.hpp"

#include "host/session_bus.hpp"

#include <gio/gio.h>

#include <utility>

namespace tavrin::host {

namespace {

constexpr gint extensionCallTimeoutMilliseconds = 5000;
// Bounds a token read from the environment.
constexpr std::size_t maximumTokenLength = 64;

// The caller owns the returned reference and must release it; null without a bus.
GDBusConnection* extensionSessionBus()
{
    return g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

} // namespace

std::string shellToken()
{
    const char* token = g_getenv(shellTokenVariable);
    // The length is in bytes: 64 pass, 65 do not. UTF-8 is required because the token is sent as a
    // D-Bus string. A rejected token looks the same as an unset one, empty.
    if (!token || !*token || std::char_traits<char>::length(token) > maximumTokenLength ||
        !g_utf8_validate(token, -1, nullptr))
        return {};
    return token;
}

bool shellExtensionListening()
{
    return sessionBusNameOwned(shellExtensionService);
}

Result<void, std::string> startThroughShell(const std::vector<std::string>& arguments)
{
    GDBusConnection* bus = extensionSessionBus();
    if (!bus)
        return failed(std::string("no session bus"));
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
    for (const auto& argument : arguments)
        g_variant_builder_add(&list, "s", argument.c_str());
    GError* error = nullptr;
    // The tuple takes over the builder's contents and the call consumes the floating tuple, so
    // neither is freed here.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, shellExtensionService, shellExtensionPath, shellExtensionService, "Start",
        g_variant_new("(as)", &list), nullptr, G_DBUS_CALL_FLAGS_NONE,
        extensionCallTimeoutMilliseconds, nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        // Copied into a string before the error that owns the message is cleared.
        std::string reason = error ? error->message : "no answer";
        g_clear_error(&error);
        return failed(std::move(reason));
    }
    g_variant_unref(reply);
    return {};
}

// GDBus keeps this object's address as callback data, so it must stay in place until the
// subscription ends.
struct ShellPlacement::Connection {
    std::string token;
    std::function<void(ScreenPoint)> moved;
    GDBusConnection* bus = nullptr;
    guint subscription = 0;

    static void movedSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                            const gchar*, GVariant* parameters, gpointer data)
    {
        auto* self = static_cast<Connection*>(data);
        const gchar* token = nullptr;
        gint32 x = 0;
        gint32 y = 0;
        // The & borrows the string from the parameters, so it is not freed and must not be kept
        // after the callback.
        g_variant_get(parameters, "(&sii)", &token, &x, &y);
        if (self->token == token && self->moved)
            self->moved({x, y});
    }
};

ShellPlacement::ShellPlacement(std::string token, std::function<void(ScreenPoint)> moved)
    : m_connection(std::make_unique<Connection>())
{
    // Token and handler are set before subscribing, since the callback reads both.
    m_connection->token = std::move(token);
    m_connection->moved = std::move(moved);
    m_connection->bus = extensionSessionBus();
    if (m_connection->bus)
        m_connection->subscription = g_dbus_connection_signal_subscribe(
            m_connection->bus, shellExtensionService, shellExtensionService, "Moved",
            shellExtensionPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Connection::movedSignal,
            m_connection.get(), nullptr);
}

ShellPlacement::~ShellPlacement()
{
    if (!m_connection->bus)
        return;
    // Ends the subscription while the object its callback points to still exists; m_connection is
    // destroyed after this body.
    g_dbus_connection_signal_unsubscribe(m_connection->bus, m_connection->subscription);
    g_object_unref(m_connection->bus);
}

void ShellPlacement::call(const char* method, GVariant* parameters)
{
    if (!m_connection->bus) {
        // The parameters arrive as a floating variant, which a sent call would consume; with no
        // bus it is sunk and released here so it does not leak.
        g_variant_unref(g_variant_ref_sink(parameters));
        return;
    }
    g_dbus_connection_call(m_connection->bus, shellExtensionService, shellExtensionPath,
                           shellExtensionService, method, parameters, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, extensionCallTimeoutMilliseconds, nullptr,
                           nullptr, nullptr);
}

void ShellPlacement::place(ScreenPoint point)
{
    call("Place", g_variant_new("(sii)", m_connection->token.c_str(), point.x, point.y));
}

void ShellPlacement::bringForward(bool keyboard)
{
    call("Forward", g_variant_new("(sb)", m_connection->token.c_str(), gboolean(keyboard)));
}

void ShellPlacement::sendBack()
{
    call("Back", g_variant_new("(s)", m_connection->token.c_str()));
}

} // namespace tavrin::host
