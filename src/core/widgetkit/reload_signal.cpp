/*
 * Derives the session bus addresses for widget reloads from a bundle identifier. legalBusName
 * rebuilds the identifier element by element, and reloadSignalAddress forms the interface name,
 * object path and host name prefix from that one result. The overload without arguments keeps one
 * address for the whole process, and hostBusName adds a process identifier to an address's prefix.
 */
#include "core/widgetkit/reload_signal.hpp"

#include <string>

namespace tavrin {

namespace {

bool isAsciiDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool isElementCharacter(char character)
{
    return isAsciiDigit(character) || (character >= 'A' && character <= 'Z') ||
           (character >= 'a' && character <= 'z') || character == '_';
}

void appendElement(std::string& name, std::string_view element)
{
    if (element.empty() || isAsciiDigit(element.front()))
        name += '_';
    for (const char character : element)
        name += isElementCharacter(character) ? character : '_';
}

} // namespace

std::string legalBusName(std::string_view identifier)
{
    std::string name;
    name.reserve(identifier.size() + 4);
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = identifier.find('.', start);
        // At the last element dot is npos, so the count exceeds what remains and substr stops at
        // the end. For example, "org.3d-app" becomes "org._3d_app".
        appendElement(name, identifier.substr(start, dot - start));
        if (dot == std::string_view::npos)
            break;
        name += '.';
        start = dot + 1;
    }
    return name;
}

ReloadSignalAddress reloadSignalAddress(std::string_view bundleIdentifier)
{
    const std::string base = legalBusName(bundleIdentifier);
    std::string path = "/" + base + "/Widget";
    for (char& character : path) {
        if (character == '.')
            character = '/';
    }
    return {base + ".Widget", std::move(path), base + ".Widget.Host"};
}

const ReloadSignalAddress& reloadSignalAddress()
{
    static const ReloadSignalAddress address = reloadSignalAddress(TAVRIN_APP_BUNDLE_IDENTIFIER);
    return address;
}

std::string hostBusName(const ReloadSignalAddress& address, long processIdentifier)
{
    return address.hostNamePrefix + std::to_string(processIdentifier);
}

} // namespace tavrin
