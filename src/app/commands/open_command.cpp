/*
 * Recognises the URL the widget opens and starts the window program in place of this process.
 * runOpen refuses an address that isOpenURL does not accept, then rebuilds the options and
 * operands as an argument list for execv. On success control does not come back here.
 */
#include "app/commands/open_command.hpp"

#include "app/commands/command_context.hpp"
#include "core/foundation/bundle.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <unistd.h>
#include <vector>

namespace tavrin::app {

namespace {

constexpr std::string_view windowProgram = "libexec/tavrin-window";
constexpr std::string_view openScheme = "tavrin:";

bool equalIgnoringCase(std::string_view left, std::string_view right)
{
    // tolower is undefined for negative values other than EOF, which a plain char above 0x7F can
    // be, hence the casts.
    return std::ranges::equal(left, right, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

int runOpen(CommandContext& context)
{
    const auto& operands = context.arguments.operands;
    if (!operands.empty() && !isOpenURL(operands.front()))
        return report(context, exitUsage,
                      fmt::format("\"{}\" is not {}, the only address it opens", operands.front(),
                                  openURL))
            .exitStatus;
    const auto program = Bundle::main().bundlePath() / windowProgram;
    std::vector<std::string> arguments{program.string()};
    for (const auto& [option, value] : context.arguments.values) {
        arguments.push_back(option);
        // An option with an empty value is passed on alone, so that no empty argument follows it.
        if (!value.empty())
            arguments.push_back(value);
    }
    arguments.insert(arguments.end(), operands.begin(), operands.end());
    // The pointers refer to the characters inside `arguments`, which must not grow or change once
    // they are collected.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    // Reached only when execv failed, since success replaces the running program.
    return report(context, exitSystemFailure,
                  fmt::format("cannot run {}: {}", program.string(), std::strerror(errno)))
        .exitStatus;
}

} // namespace

bool isOpenURL(std::string_view text)
{
    if (text.size() < openScheme.size() ||
        !equalIgnoringCase(text.substr(0, openScheme.size()), openScheme))
        return false;
    std::string_view rest = text.substr(openScheme.size());
    if (rest.ends_with('/') && rest.size() > openURL.size() - openScheme.size())
        rest.remove_suffix(1);
    return rest == openURL.substr(openScheme.size());
}

const AppCommand& openCommand()
{
    static const AppCommand command{
        "open",
        "[URL]",
        "Open the window: today's habits, and forms to change them.",
        fmt::format(
            "The handler of {}, which the widget opens on a click. A second open\n"
            "brings the window that is shown forward. The window applies the presses parked\n"
            "in the widget and publishes the day when it opens, after every change and,\n"
            "while it is shown, whenever the widget parks a press. It needs a display.",
            openURL),
        {},
        0,
        1,
        &runOpen};
    return command;
}

} // namespace tavrin::app
