#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// Where a reload request travels on the session bus. Every running host
// listens for the signal rather than one owning a method, so that all of them
// (one per family) reload.
struct ReloadSignalAddress {
    // "<B>.Widget", B the bundle identifier made legal for the bus.
    std::string interfaceName;
    // "/<B with dots as slashes>/Widget".
    std::string objectPath;
    // Each host owns "<prefix><pid>", which is how listeners are counted.
    std::string hostNamePrefix;

    friend bool operator==(const ReloadSignalAddress&, const ReloadSignalAddress&) = default;
};

// The signal's name; its one argument, of type "s", is the widget kind.
inline constexpr std::string_view reloadSignalMember = "ReloadTimelines";

// A reverse-DNS identifier as a bus name: every character outside
// [A-Za-z0-9_] and "." becomes "_", an empty element becomes "_", and "_" goes
// before an element that starts with a digit.
std::string legalBusName(std::string_view identifier);

ReloadSignalAddress reloadSignalAddress(std::string_view bundleIdentifier);

// For the main application's bundle identifier this program is built for.
const ReloadSignalAddress& reloadSignalAddress();

std::string hostBusName(const ReloadSignalAddress& address, long processIdentifier);

} // namespace tavrin
