#pragma once

#include <gtk/gtk.h>
#include <string_view>

namespace tavrin::app {

// The name a screen reader says for a control whose own text does not say
// enough ("Edit" says which habit only with the habit's name).
void nameForScreenReaders(GtkWidget* widget, std::string_view name);

} // namespace tavrin::app
