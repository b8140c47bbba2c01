/*
 * Sets a GTK widget's accessible name through its ATK object.
 */
#include "app/window/accessible_names.hpp"

#include <string>

namespace tavrin::app {

void nameForScreenReaders(GtkWidget* widget, std::string_view name)
{
    // The copy supplies the terminating null that a string_view may lack.
    atk_object_set_name(gtk_widget_get_accessible(widget), std::string(name).c_str());
}

} // namespace tavrin::app
