#pragma once

#include <functional>
#include <string>

typedef struct _GtkWindow GtkWindow;

namespace tavrin::host {

// Says what the GNOME Shell extension does for the widget and the command
// that enables it, and offers to enable it; `enable` runs on "Enable".
void offerShellExtension(GtkWindow* parent, std::function<void()> enable);

// Says why the extension could not be enabled now, and what to do.
void explainShellExtensionFailure(GtkWindow* parent, const std::string& reason);

} // namespace tavrin::host
