#include "host/autostart_entry.hpp"

#include "core/foundation/lossless_text.hpp"
#include "core/widgetkit/widget_family_names.hpp"
#include "host/stable_hash.hpp"

#include <fmt/format.h>

#include <cinttypes>
#include <cstdio>

namespace tavrin::host {

namespace {

constexpr std::string_view familyOptionName = "--family";
constexpr std::string_view containerOptionName = "--container";
constexpr std::string_view outputOptionName = "--output";
constexpr std::string_view positionOptionName = "--position";
// Hex digits of the hash in a file name: 32 bits keep apart the handful of
// containers one person has, and the name short.
constexpr int fileNameHashDigits = 8;
constexpr std::uint64_t fileNameHashMask = 0xffffffffULL;
// The newest version desktop-file-validate knows on Debian 12.
constexpr std::string_view desktopEntryVersion = "1.4";

// A family the desktop does not offer is shown as small, and so started.
std::string_view startedFamilyName(WidgetFamily family)
{
    const auto name = nameOf(family);
    return name.empty() ? nameOf(WidgetFamily::systemSmall) : name;
}

bool isControl(unsigned char byte)
{
    constexpr unsigned char firstPrintable = 0x20;
    constexpr unsigned char deleteCharacter = 0x7f;
    return byte < firstPrintable || byte == deleteCharacter;
}

// A value of the string type may hold any text but control characters; its
// one escape needed here is the backslash's.
Result<std::string, std::string> stringValue(std::string_view text)
{
    if (!isUtf8(text))
        return failed(fmt::format("\"{}\" is not UTF-8, and a desktop entry holds only text",
                                  escapedForDisplay(text)));
    std::string value;
    for (unsigned char byte : text) {
        if (isControl(byte))
            return failed(
                fmt::format("\"{}\" holds a control character, which a desktop entry cannot hold",
                            escapedForDisplay(text)));
        if (byte == '\\')
            value += '\\';
        value += char(byte);
    }
    return value;
}

} // namespace

std::vector<HostOption> identifyingOptions(const StartedWidget& widget)
{
    std::vector<HostOption> options{
        {std::string(familyOptionName), std::string(startedFamilyName(widget.family))}};
    if (widget.container)
        options.push_back({std::string(containerOptionName), *widget.container});
    return options;
}

std::vector<std::string> hostArguments(const StartedWidget& widget)
{
    std::vector<std::string> arguments{"host"};
    for (const auto& option : identifyingOptions(widget)) {
        arguments.push_back(option.name);
        arguments.push_back(option.value);
    }
    if (widget.output) {
        arguments.emplace_back(outputOptionName);
        arguments.push_back(*widget.output);
    }
    if (widget.position) {
        arguments.emplace_back(positionOptionName);
        arguments.push_back(std::to_string(widget.position->x) + "," +
                            std::to_string(widget.position->y));
    }
    return arguments;
}

std::string autostartFileName(std::string_view applicationId, const StartedWidget& widget)
{
    const auto options = identifyingOptions(widget);
    std::string name = std::string(applicationId) + "-" + options.front().value;
    if (options.size() > 1) {
        // Each name and value ends in a NUL, which neither can hold, so no two
        // lists of options run together into the same bytes.
        std::string others;
        for (auto option = options.begin() + 1; option != options.end(); ++option) {
            others += option->name;
            others += '\0';
            others += option->value;
            others += '\0';
        }
        char hash[fileNameHashDigits + 1];
        std::snprintf(hash, sizeof hash, "%0*" PRIx64, fileNameHashDigits,
                      stableHash(others) & fileNameHashMask);
        name += "-";
        name += hash;
    }
    return name + ".desktop";
}

Result<std::string, std::string> execArgument(std::string_view argument)
{
    std::string quoted = "\"";
    for (char character : argument) {
        switch (character) {
        case '"':
        case '`':
        case '$':
        case '\\':
            quoted += '\\';
            quoted += character;
            break;
        case '%':
            quoted += "%%";
            break;
        default:
            quoted += character;
        }
    }
    quoted += '"';
    // Checked on the argument itself, so that the reason shows it as given.
    if (auto checked = stringValue(argument); !checked)
        return failed(checked.error());
    return stringValue(quoted);
}

Result<std::string, std::string> autostartEntryText(const AutostartEntry& entry,
                                                    AutostartVisibility visibility)
{
    auto command = stringValue(entry.command.string());
    if (!command)
        return failed(command.error());
    auto name = stringValue(entry.name);
    if (!name)
        return failed(name.error());
    auto icon = stringValue(entry.applicationId);
    if (!icon)
        return failed(icon.error());
    auto exec = execArgument(entry.command.string());
    if (!exec)
        return failed(exec.error());
    for (const auto& argument : hostArguments(entry.widget)) {
        auto quoted = execArgument(argument);
        if (!quoted)
            return failed(quoted.error());
        *exec += " " + *quoted;
    }
    std::string text = "[Desktop Entry]\nType=Application\nVersion=";
    text += desktopEntryVersion;
    text += "\nName=" + *name;
    text += "\nExec=" + *exec;
    // A login after the program is gone skips the entry instead of failing
    // to run it.
    text += "\nTryExec=" + *command;
    text += "\nIcon=" + *icon;
    text += "\nTerminal=false\nStartupNotify=false\n";
    if (visibility == AutostartVisibility::hidden)
        text += "Hidden=true\n";
    return text;
}

} // namespace tavrin::host
