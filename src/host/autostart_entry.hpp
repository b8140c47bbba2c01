#pragma once

#include "core/foundation/result.hpp"
#include "core/widgetkit/widget_family.hpp"
#include "host/widget_surface.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::host {

// One widget as a login starts it again: what tells it from the others, and
// the place it was put at.
struct StartedWidget {
    // The family it was started with; the size chosen in its menu is
    // remembered for that family and follows by itself.
    WidgetFamily family = WidgetFamily::systemSmall;
    // Its container's identity (container_identity.hpp); none for the app
    // group's own, which a login finds afresh from its environment.
    std::optional<std::string> container;
    // Only when it was started with --output.
    std::optional<std::string> output;
    // Only when it was started with --position.
    std::optional<ScreenPoint> position;

    friend bool operator==(const StartedWidget&, const StartedWidget&) = default;
};

// One option of `tavrin-widget host` and its value.
struct HostOption {
    std::string name;
    std::string value;

    friend bool operator==(const HostOption&, const HostOption&) = default;
};

// The options that make the widget the one it is, the family first: two
// widgets differ in at least one, and each has an entry of its own. The
// monitor is not one: a widget shows on one monitor at a time.
[[nodiscard]] std::vector<HostOption> identifyingOptions(const StartedWidget& widget);

// `host` and its options, as an autostart entry runs them.
[[nodiscard]] std::vector<std::string> hostArguments(const StartedWidget& widget);

// "<id>-<family>.desktop", with a short hash of the other identifying options
// before ".desktop" when there are any ("<id>-medium-1a2b3c4d.desktop"), so
// that one widget always has the same entry and two never share one.
[[nodiscard]] std::string autostartFileName(std::string_view applicationId,
                                            const StartedWidget& widget);

// An autostart desktop entry that starts one widget at login.
struct AutostartEntry {
    // The tavrin-widget program to run, absolute.
    std::filesystem::path command;
    std::string applicationId;
    // What a desktop's list of programs started at login shows.
    std::string name;
    StartedWidget widget;
};

// Hidden masks an entry of the same name in a system-wide autostart
// directory, which an entry of the user's overrides.
enum class AutostartVisibility { shown, hidden };

// The entry's text. Refused, saying why, when the command or an argument
// cannot be written in one: a control character, or bytes that are not UTF-8
// (a desktop entry is text).
[[nodiscard]] Result<std::string, std::string> autostartEntryText(const AutostartEntry& entry,
                                                                  AutostartVisibility visibility);

// One argument of an Exec value, as the desktop entry specification has it:
// in double quotes, with `"`, `` ` ``, `$` and `\` escaped by a backslash,
// `%` written `%%` (a field code otherwise), and then every backslash doubled
// by the escaping of the string value itself.
[[nodiscard]] Result<std::string, std::string> execArgument(std::string_view argument);

} // namespace tavrin::host
