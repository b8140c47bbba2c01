#pragma once

namespace tavrin::host {

// The widget's one name on the desktop, "<bundle identifier>.Widget": its
// desktop entry's, icon's and AppStream file's names, the Wayland app id, the
// layer surface's namespace and the X11 class, so that desktops match its
// windows to its entry.
const char* applicationId();

// What people and screen readers are told the program is called.
inline constexpr const char* applicationName = "Tavrin Widget";

} // namespace tavrin::host
