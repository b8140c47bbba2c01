#pragma once

#include "core/foundation/color.hpp"

#include <functional>
#include <memory>

namespace tavrin::host {

// Follows the desktop's light or dark preference (`preferredAppearance`) live on the main context:
// the portal's SettingChanged signal and GTK's settings both lead to `onChange` with the new
// appearance whenever it differs. Needs GTK to be initialised.
class DesktopAppearance {
public:
    explicit DesktopAppearance(std::function<void(Appearance)> onChange);
    ~DesktopAppearance();
    DesktopAppearance(const DesktopAppearance&) = delete;
    DesktopAppearance& operator=(const DesktopAppearance&) = delete;

    Appearance current() const;

private:
    struct Sources;
    std::unique_ptr<Sources> m_sources;
};

} // namespace tavrin::host
