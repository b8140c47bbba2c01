/*
 * Works out whether the desktop wants a light or dark appearance from two sources, GTK's settings
 * and the desktop portal's colour scheme. `Sources` holds the latest state of both; setting
 * notifications, portal signals and the portal's first answer all end in its `update`, which
 * evaluates them together and reports a result that differs from the last. The constructor starts
 * from GTK's settings alone, and the portal's answer arrives later through the main loop.
 */
#include "host/desktop_appearance.hpp"

#include "host/preferred_appearance.hpp"

#include <gtk/gtk.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tavrin::host {

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
constexpr const char* colorSchemeKey = "color-scheme";

// The portal's Read answers a variant inside a variant, ReadOne and the
// signal one variant; either way the number is at the bottom.
std::optional<std::uint32_t> colorSchemeIn(GVariant* value)
{
    // Works on a reference of its own, so the caller still owns `value`. Each layer is released
    // only after the next one has been taken out of it.
    GVariant* inner = g_variant_ref(value);
    while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
        GVariant* next = g_variant_get_variant(inner);
        g_variant_unref(inner);
        inner = next;
    }
    std::optional<std::uint32_t> scheme;
    // A value of another type counts as no preference from the portal.
    if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32))
        scheme = g_variant_get_uint32(inner);
    g_variant_unref(inner);
    return scheme;
}

} // namespace

// Its address is the callback data for GTK and D-Bus, so the destructor of `DesktopAppearance` has
// to detach all of them before this is freed.
struct DesktopAppearance::Sources {
    std::function<void(Appearance)> onChange;
    Appearance appearance = Appearance::light;
    // None until the portal has given a number.
    std::optional<std::uint32_t> portalColorScheme;
    GtkSettings* settings = nullptr;
    GDBusConnection* bus = nullptr;
    // Ties the pending portal call to the lifetime of this object.
    GCancellable* cancellable = g_cancellable_new();
    guint subscription = 0;

    Appearance evaluate() const
    {
        gboolean prefersDark = FALSE;
        gchar* themeName = nullptr;
        // Without settings, the defaults stand: no dark preference and an empty theme name. The
        // name read here is a copy that has to be freed.
        if (settings)
            g_object_get(settings, "gtk-application-prefer-dark-theme", &prefersDark,
                         "gtk-theme-name", &themeName, nullptr);
        const std::string theme = themeName ? themeName : "";
        g_free(themeName);
        return preferredAppearance(portalColorScheme, prefersDark, theme);
    }

    void update()
    {
        const auto next = evaluate();
        // A theme change that leads to the same appearance is not reported.
        if (next == appearance)
            return;
        // Stored before the call, so `current` already gives the new value inside `onChange`.
        appearance = next;
        onChange(appearance);
    }

    static void settingChanged(GObject*, GParamSpec*, gpointer data)
    {
        static_cast<Sources*>(data)->update();
    }

    static void portalSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                             const gchar*, GVariant* parameters, gpointer data)
    {
        // `g_variant_get` needs a value that fits its format, so a signal of another shape is
        // dropped first.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)")))
            return;
        const gchar* space = nullptr;
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        // The two strings are borrowed from `parameters`, whereas `value` is a new reference,
        // released below whether or not the key matched. The format has already opened its
        // variant, so `colorSchemeIn` usually finds the number at once.
        g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
        auto* self = static_cast<Sources*>(data);
        // The subscription narrows signals to the namespace but not to the key, so other
        // appearance settings arrive here too.
        if (g_strcmp0(space, appearanceNamespace) == 0 && g_strcmp0(key, colorSchemeKey) == 0) {
            self->portalColorScheme = colorSchemeIn(value);
            self->update();
        }
        g_variant_unref(value);
    }

    static void portalAnswered(GObject* source, GAsyncResult* result, gpointer data)
    {
        // `data` must not be touched until the reply is known to be there. Other failures, such as
        // no portal or a timeout, also give no reply and leave the appearance to GTK's settings.
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        // A cancelled call means the sources are gone.
        if (!reply)
            return;
        auto* self = static_cast<Sources*>(data);
        // The reply is a tuple of one variant; for Read that holds another variant, so
        // `colorSchemeIn` opens two layers.
        GVariant* value = g_variant_get_child_value(reply, 0);
        self->portalColorScheme = colorSchemeIn(value);
        g_variant_unref(value);
        g_variant_unref(reply);
        self->update();
    }

    void askPortal()
    {
        bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        // Without a session bus `subscription` stays 0, and GTK's settings decide alone.
        if (!bus)
            return;
        // Subscribed before the question is sent, so a change made while the answer is on its way
        // is not missed.
        subscription = g_dbus_connection_signal_subscribe(
            bus, portalName, settingsInterface, "SettingChanged", portalPath, appearanceNamespace,
            G_DBUS_SIGNAL_FLAGS_NONE, &Sources::portalSignal, this, nullptr);
        // Asked without waiting: the window shows at once in GTK's idea of the
        // preference and turns if the portal says otherwise.
        g_dbus_connection_call(bus, portalName, portalPath, settingsInterface, "Read",
                               g_variant_new("(ss)", appearanceNamespace, colorSchemeKey),
                               G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 5000, cancellable,
                               &Sources::portalAnswered, this);
    }
};

DesktopAppearance::DesktopAppearance(std::function<void(Appearance)> onChange)
    : m_sources(std::make_unique<Sources>())
{
    m_sources->onChange = std::move(onChange);
    // Borrowed from GTK and so not released in the destructor. It can be null when there is no
    // display.
    m_sources->settings = gtk_settings_get_default();
    if (m_sources->settings) {
        g_signal_connect(m_sources->settings, "notify::gtk-application-prefer-dark-theme",
                         G_CALLBACK(&Sources::settingChanged), m_sources.get());
        g_signal_connect(m_sources->settings, "notify::gtk-theme-name",
                         G_CALLBACK(&Sources::settingChanged), m_sources.get());
    }
    // Set directly rather than through `update`, so construction itself does not call `onChange`;
    // the owner reads the first value from `current`.
    m_sources->appearance = m_sources->evaluate();
    m_sources->askPortal();
}

DesktopAppearance::~DesktopAppearance()
{
    // Makes the pending call finish without a reply, so `portalAnswered` returns before it uses
    // the freed sources.
    g_cancellable_cancel(m_sources->cancellable);
    g_object_unref(m_sources->cancellable);
    // The settings object outlives this one, and its handlers would otherwise keep a dangling
    // address.
    if (m_sources->settings)
        g_signal_handlers_disconnect_by_data(m_sources->settings, m_sources.get());
    if (m_sources->bus) {
        g_dbus_connection_signal_unsubscribe(m_sources->bus, m_sources->subscription);
        g_object_unref(m_sources->bus);
    }
}

Appearance DesktopAppearance::current() const
{
    return m_sources->appearance;
}

} // namespace tavrin::host
