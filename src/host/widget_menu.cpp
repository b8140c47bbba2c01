/*
 * Builds a GTK menu once, in the constructor, and passes what the user picks in it to the matching
 * handler. The signals are connected to static callbacks that get the WidgetMenu itself as their
 * data, so the object must stay where it is for as long as the menu lives. Before each showing,
 * popUp sets the marks to the state its caller passes in. GTK reports a mark set by code just like
 * one set by the user, and m_updating is what tells the two apart.
 */
#include "host/widget_menu.hpp"

#include "core/strings/widget_strings.hpp"

#include <gtk/gtk.h>

namespace tavrin::host {

// Nested so that the callbacks reach the private members while the header stays free of GTK's
// signal types.
struct WidgetMenu::Items {
    static void opened(GtkMenuItem*, gpointer data)
    {
        auto* self = static_cast<WidgetMenu*>(data);
        if (self->m_handlers.open)
            self->m_handlers.open();
    }

    // Calls the handler without testing it: the constructor adds this item only when the handler
    // is set.
    static void extensionAsked(GtkMenuItem*, gpointer data)
    {
        auto* self = static_cast<WidgetMenu*>(data);
        self->m_handlers.enableShellExtension();
    }

    static void closed(GtkMenuItem*, gpointer data)
    {
        auto* self = static_cast<WidgetMenu*>(data);
        if (self->m_handlers.close)
            self->m_handlers.close();
    }

    static void startAtLoginToggled(GtkCheckMenuItem* item, gpointer data)
    {
        auto* self = static_cast<WidgetMenu*>(data);
        if (self->m_updating || !self->m_handlers.startAtLogin)
            return;
        // GTK has already flipped the mark when "toggled" arrives, so this is the new state, the
        // one being asked for.
        const bool wanted = gtk_check_menu_item_get_active(item);
        if (self->m_handlers.startAtLogin(wanted))
            return;
        // Putting the mark back emits "toggled" again, inside this call. Without the flag the
        // handler would be asked a second time, now for the opposite.
        self->m_updating = true;
        gtk_check_menu_item_set_active(item, !wanted);
        self->m_updating = false;
    }

    static void sizeToggled(GtkCheckMenuItem* item, gpointer data)
    {
        auto* self = static_cast<WidgetMenu*>(data);
        // A change of size reports both the item losing the mark and the one gaining it. Only the
        // latter may resize, or the old size would be asked for too.
        if (self->m_updating || !gtk_check_menu_item_get_active(item))
            return;
        for (const auto& size : self->m_sizes)
            if (size.item == GTK_WIDGET(item) && self->m_handlers.resize)
                self->m_handlers.resize(size.family);
    }
};

WidgetMenu::WidgetMenu(Handlers handlers)
    : m_handlers(std::move(handlers))
{
    using WidgetStrings::localized;
    const auto localization = WidgetStrings::Localization::current();
    m_menu = gtk_menu_new();
    // A new menu has a floating reference; sinking it makes this object an owner until the
    // destructor gives it up.
    g_object_ref_sink(m_menu);

    GtkWidget* open =
        gtk_menu_item_new_with_label(localized("widget.menu.open", localization).c_str());
    g_signal_connect(open, "activate", G_CALLBACK(&Items::opened), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(m_menu), open);

    GtkWidget* size =
        gtk_menu_item_new_with_label(localized("widget.menu.size", localization).c_str());
    GtkWidget* sizes = gtk_menu_new();
    GSList* group = nullptr;
    const std::pair<WidgetFamily, const char*> families[] = {
        {WidgetFamily::systemSmall, "widget.menu.size.small"},
        {WidgetFamily::systemMedium, "widget.menu.size.medium"},
        {WidgetFamily::systemLarge, "widget.menu.size.large"},
    };
    // Fills m_sizes index by index, so its length in the header must grow with this table.
    for (std::size_t index = 0; index < std::size(families); ++index) {
        GtkWidget* item = gtk_radio_menu_item_new_with_label(
            group, localized(families[index].second, localization).c_str());
        // Each new item becomes the head of the group's list, so the list is fetched again for the
        // next one.
        group = gtk_radio_menu_item_get_group(GTK_RADIO_MENU_ITEM(item));
        g_signal_connect(item, "toggled", G_CALLBACK(&Items::sizeToggled), this);
        gtk_menu_shell_append(GTK_MENU_SHELL(sizes), item);
        m_sizes[index] = {item, families[index].first};
    }
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(size), sizes);
    gtk_menu_shell_append(GTK_MENU_SHELL(m_menu), size);

    m_startAtLogin = gtk_check_menu_item_new_with_label(
        localized("widget.menu.start_at_login", localization).c_str());
    g_signal_connect(m_startAtLogin, "toggled", G_CALLBACK(&Items::startAtLoginToggled), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(m_menu), m_startAtLogin);

    if (m_handlers.enableShellExtension) {
        GtkWidget* extension = gtk_menu_item_new_with_label(
            localized("widget.menu.enable_extension", localization).c_str());
        g_signal_connect(extension, "activate", G_CALLBACK(&Items::extensionAsked), this);
        gtk_menu_shell_append(GTK_MENU_SHELL(m_menu), extension);
    }

    gtk_menu_shell_append(GTK_MENU_SHELL(m_menu), gtk_separator_menu_item_new());
    GtkWidget* close =
        gtk_menu_item_new_with_label(localized("widget.menu.close", localization).c_str());
    g_signal_connect(close, "activate", G_CALLBACK(&Items::closed), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(m_menu), close);
    gtk_widget_show_all(m_menu);
}

WidgetMenu::~WidgetMenu()
{
    // Destroying comes first because it also detaches the menu from its window, which holds a
    // reference of its own. Dropping only ours could leave a live menu whose signals point at a
    // deleted object.
    gtk_widget_destroy(m_menu);
    g_object_unref(m_menu);
}

void WidgetMenu::popUp(GtkWidget* anchor, const GdkEvent* trigger, WidgetFamily current,
                       bool startsAtLogin)
{
    // Without the flag, merely opening the menu could resize the widget or change its start at
    // login.
    m_updating = true;
    // A radio item can't be cleared while it is the only marked one. Going from small to large,
    // clearing small has no effect, and marking large then clears it.
    for (const auto& size : m_sizes)
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(size.item), size.family == current);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(m_startAtLogin), startsAtLogin);
    m_updating = false;
    // A menu can be attached to one widget only, so later calls keep the first window.
    if (!gtk_menu_get_attach_widget(GTK_MENU(m_menu)))
        gtk_menu_attach_to_widget(GTK_MENU(m_menu), gtk_widget_get_toplevel(anchor), nullptr);
    if (trigger) {
        gtk_menu_popup_at_pointer(GTK_MENU(m_menu), trigger);
        return;
    }
    // The menu's top left corner meets the anchor's bottom left one, so it drops down from the
    // anchor.
    gtk_menu_popup_at_widget(GTK_MENU(m_menu), anchor, GDK_GRAVITY_SOUTH_WEST,
                             GDK_GRAVITY_NORTH_WEST, nullptr);
    gtk_menu_shell_select_first(GTK_MENU_SHELL(m_menu), FALSE);
}

} // namespace tavrin::host
