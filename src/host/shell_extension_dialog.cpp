/*
 * Builds two non-blocking GTK message dialogs about the extension: one offers to enable it, the
 * other explains why that failed. Both start from the same parented dialog and gain the selectable
 * command, so a user can also do by hand what the button does. The offer passes its callback on
 * the heap to the response handler, while the failure dialog can only be closed.
 */
#include "host/shell_extension_dialog.hpp"

#include "core/strings/widget_strings.hpp"
#include "host/shell_extension.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <string>

namespace tavrin::host {

namespace {

using WidgetStrings::localized;

std::string enablingCommand()
{
    return std::string("gnome-extensions enable ") + shellExtensionUuid;
}

// Returns the dialog still hidden, so callers can add text, command and buttons before showing it.
// The title goes through "%s" because that argument is a printf format, and a percent sign in a
// translation would otherwise be read as a directive.
GtkWidget* messageDialog(GtkWindow* parent, const std::string& title)
{
    GtkWidget* dialog =
        gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_INFO,
                               GTK_BUTTONS_NONE, "%s", title.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    // The widget's own window keeps below the others; its dialogs must not.
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    return dialog;
}

// The command in a label of its own that can be selected and copied.
void addCommand(GtkWidget* dialog)
{
    GtkWidget* command = gtk_label_new(enablingCommand().c_str());
    gtk_label_set_selectable(GTK_LABEL(command), TRUE);
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    gtk_box_pack_start(GTK_BOX(area), command, FALSE, FALSE, 0);
    // Showing the dialog later does not show children packed by hand, so the label needs its own
    // call.
    gtk_widget_show(command);
}

void answered(GtkDialog* dialog, gint response, gpointer data)
{
    // Takes ownership of the callback allocated in offerShellExtension. One response is enough,
    // since the dialog is destroyed next, and `enable` then runs with it already gone. Cancelling
    // or closing the window frees the callback without running it.
    std::unique_ptr<std::function<void()>> enable(static_cast<std::function<void()>*>(data));
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (response == GTK_RESPONSE_ACCEPT)
        (*enable)();
}

} // namespace

void offerShellExtension(GtkWindow* parent, std::function<void()> enable)
{
    const auto localization = WidgetStrings::Localization::current();
    GtkWidget* dialog = messageDialog(parent, localized("widget.extension.title", localization));
    gtk_message_dialog_format_secondary_text(
        GTK_MESSAGE_DIALOG(dialog), "%s",
        localized("widget.extension.explanation", localization).c_str());
    addCommand(dialog);
    gtk_dialog_add_button(GTK_DIALOG(dialog),
                          localized("widget.extension.cancel", localization).c_str(),
                          GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog),
                          localized("widget.extension.enable", localization).c_str(),
                          GTK_RESPONSE_ACCEPT);
    // Finds the button by its response id, so it has to come after the buttons are added.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // The callback must outlive this function, which returns before the user answers.
    g_signal_connect(dialog, "response", G_CALLBACK(&answered),
                     new std::function<void()>(std::move(enable)));
    gtk_widget_show(dialog);
}

void explainShellExtensionFailure(GtkWindow* parent, const std::string& reason)
{
    const auto localization = WidgetStrings::Localization::current();
    GtkWidget* dialog =
        messageDialog(parent, localized("widget.extension.not_enabled", localization));
    gtk_message_dialog_format_secondary_text(
        GTK_MESSAGE_DIALOG(dialog), "%s\n\n(%s)",
        localized("widget.extension.log_in_again", localization).c_str(), reason.c_str());
    addCommand(dialog);
    gtk_dialog_add_button(GTK_DIALOG(dialog),
                          localized("widget.extension.close", localization).c_str(),
                          GTK_RESPONSE_CLOSE);
    // Swapped, so the dialog itself is the first argument and any response destroys it.
    g_signal_connect_swapped(dialog, "response", G_CALLBACK(&gtk_widget_destroy), dialog);
    gtk_widget_show(dialog);
}

} // namespace tavrin::host
