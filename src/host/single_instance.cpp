/*
 * Uses ownership of a bus name as the lock that keeps one widget per identity. A claim connects,
 * exports an object that answers requests, and then asks the bus for the name; the winner keeps
 * the registration alive, while a loser calls the owner's object and returns null. Failing to
 * reach the bus, or to get its answer about the name, counts as winning, so the widget still
 * appears.
 */
#include "host/single_instance.hpp"

#include "core/widgetkit/reload_signal.hpp"
#include "host/stable_hash.hpp"

#include <gio/gio.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tavrin::host {

namespace {

constexpr const char* presentMethod = "Present";
constexpr const char* focusMethod = "Focus";
constexpr gint callTimeoutMilliseconds = 5000;
// org.freedesktop.DBus.RequestName: flags and replies.
constexpr guint32 doNotQueue = 4;
constexpr guint32 primaryOwner = 1;

struct Names {
    std::string bus;
    std::string path;
    std::string interface;
};

// The hash tells identities apart in the bus name only; the path and interface are the same for
// all of them.
Names namesFor(std::string_view identity)
{
    const auto& address = reloadSignalAddress();
    char hash[32];
    // The leading letter is needed because no element of a well-known bus name may start with a
    // digit. With 16 padded hex digits that makes 17 characters, well within the buffer: a hash of
    // 0x2a gives i000000000000002a.
    std::snprintf(hash, sizeof hash, "i%016" PRIx64, stableHash(identity));
    return {address.interfaceName + ".Shown." + hash, address.objectPath + "/Shown",
            address.interfaceName + ".Shown"};
}

} // namespace

// Its address is the callback's user data, so it lives on the heap and stays put when ownership
// passes to the SingleInstance.
struct SingleInstance::Registration {
    GDBusConnection* bus = nullptr;
    guint object = 0;
    Requests requests;

    ~Registration()
    {
        if (!bus)
            return;
        // The object is withdrawn first, while the connection is still referenced; 0 means that
        // registering it did not succeed.
        if (object != 0)
            g_dbus_connection_unregister_object(bus, object);
        g_object_unref(bus);
    }

    static void called(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                       gpointer data)
    {
        auto* self = static_cast<Registration*>(data);
        if (g_strcmp0(method, presentMethod) == 0 && self->requests.present) {
            self->requests.present();
        } else if (g_strcmp0(method, focusMethod) == 0 && self->requests.focus) {
            // Borrowed from `parameters`, so it is not freed here; `focus` receives a std::string
            // copy.
            const gchar* startupId = nullptr;
            g_variant_get(parameters, "(&s)", &startupId);
            self->requests.focus(startupId);
        }
        // Answered even when no handler ran, since the process that asked blocks until the reply
        // or its timeout.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
};

std::unique_ptr<SingleInstance> SingleInstance::claim(std::string_view identity, Requests requests,
                                                      std::optional<std::string> focusWith)
{
    auto registration = std::make_unique<Registration>();
    registration->requests = std::move(requests);
    registration->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!registration->bus)
        return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(registration)));
    const Names names = namesFor(identity);

    const std::string introspection = "<node><interface name='" + names.interface +
                                      "'><method name='" + presentMethod + "'/><method name='" +
                                      focusMethod +
                                      "'><arg type='s' name='startup_id' direction='in'/></method>"
                                      "</interface></node>";
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection.c_str(), nullptr);
    static const GDBusInterfaceVTable table{&Registration::called, nullptr, nullptr, {}};
    // Exported before the name is requested: once the name is owned another start may call at
    // once, and the object must already be there.
    registration->object = g_dbus_connection_register_object(registration->bus, names.path.c_str(),
                                                             node->interfaces[0], &table,
                                                             registration.get(), nullptr, nullptr);
    g_dbus_node_info_unref(node);

    // Asked and answered in one step, so two starts at once cannot both win.
    GVariant* reply = g_dbus_connection_call_sync(
        registration->bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", names.bus.c_str(), doNotQueue), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, callTimeoutMilliseconds, nullptr, nullptr);
    // Keeps this value if the bus call fails, so the widget runs unguarded rather than not at all.
    guint32 answer = primaryOwner;
    if (reply) {
        g_variant_get(reply, "(u)", &answer);
        g_variant_unref(reply);
    }
    if (answer == primaryOwner)
        return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(registration)));

    // Whether `focusWith` is set picks the method, not what it holds. The outcome does not change
    // the result: the name is taken, so null is returned even if the owner does not answer in
    // time.
    GVariant* presented = g_dbus_connection_call_sync(
        registration->bus, names.bus.c_str(), names.path.c_str(), names.interface.c_str(),
        focusWith ? focusMethod : presentMethod,
        focusWith ? g_variant_new("(s)", focusWith->c_str()) : nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NONE, callTimeoutMilliseconds, nullptr, nullptr);
    if (presented)
        g_variant_unref(presented);
    return nullptr;
}

SingleInstance::SingleInstance(std::unique_ptr<Registration> registration)
    : m_registration(std::move(registration))
{
}

SingleInstance::~SingleInstance() = default;

} // namespace tavrin::host
