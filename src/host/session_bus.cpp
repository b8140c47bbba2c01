/*
 * Judges from the environment whether a session bus is there, can make connecting fail when it is
 * not, and asks the bus about name ownership. The address variable ties these together: once it is
 * replaced, before the first connection, sessionBusNameOwned() gets no bus and answers false.
 */
#include "host/session_bus.hpp"

#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace tavrin::host {

namespace {

// An address of a transport nobody has: connecting fails with an error.
constexpr const char* unreachableAddress = "disabled:";

// A second call of preventSessionBusAutolaunch() finds the replaced address and returns false, but
// this flag stays true.
bool prevented = false;

bool sessionBusIsKnown()
{
    if (const char* address = std::getenv(sessionBusAddressVariable); address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return false;
    struct stat status;
    const std::string socket = std::string(runtime) + "/bus";
    // Only a socket counts, not a plain file or directory of that name.
    return ::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

} // namespace

bool preventSessionBusAutolaunch()
{
    if (sessionBusIsKnown())
        return false;
    ::setenv(sessionBusAddressVariable, unreachableAddress, 1);
    prevented = true;
    std::fprintf(stderr, "tavrin-widget host: there is no session bus; a second start of this "
                         "widget is not noticed and reload signals are not heard\n");
    return true;
}

bool sessionBusAutolaunchPrevented()
{
    return prevented;
}

bool sessionBusNameOwned(const char* name)
{
    constexpr gint answerTimeoutMilliseconds = 5000;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        answerTimeoutMilliseconds, nullptr, nullptr);
    // Stays false when the call fails or times out, so no answer reads as not owned.
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return owned;
}

} // namespace tavrin::host
