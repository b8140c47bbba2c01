#pragma once

#include "core/foundation/bundle.hpp"

#include <string>
#include <string_view>

namespace tavrin {

// The Info.plist key under which the extension may name its app group.
inline constexpr std::string_view appGroupInfoKey = "QuorletAppGroup";

// "<team>.<bundle id>" of the main application, compiled in.
std::string_view defaultAppGroupIdentifier();

// The identifier of the shared container: the bundle's `QuorletAppGroup` when
// it is a non-empty string, used exactly as stored; otherwise the default.
std::string resolveAppGroupIdentifier(const Bundle& bundle);

// The identifier for this process, resolved from the main bundle on first use
// and kept for the life of the process.
const std::string& appGroupIdentifier();

} // namespace tavrin
