/*
 * Splits a command's arguments into options and operands and writes its help text, both from the
 * same option tables. An argument that looks like an option is looked up among the command's own
 * options and then the shared ones, and the entry found decides whether a value is taken. Operands
 * are counted once the whole line has been read. The first error ends the parse with a message,
 * which the caller prints.
 */
#include "app/commands/command_line.hpp"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

constexpr std::array commonOptions{
    OptionSpec{"--container", "DIR",
               "use DIR as the widget's container instead of the app group's"},
    OptionSpec{"--now", "DATE", "take DATE (an internet date-time) as the current time"},
    OptionSpec{"--help", "", "show this help"},
};

constexpr std::string_view exitStatuses =
    "Exit status: 0 done; 1 the request was refused (no such habit, a question answered no);\n"
    "2 a usage error, a value that is not allowed, or a container that cannot be used;\n"
    "3 the system failed (the database or the snapshot could not be written).\n";

// The command's own options come first, so they would win over a shared one of the same name. The
// pointer leads into the table behind the span, not into the copied span, so it stays valid after
// the loop.
const OptionSpec* findOption(const AppCommand& command, std::string_view name)
{
    for (auto options : {command.options, sharedOptions()})
        for (const auto& option : options)
            if (option.name == name)
                return &option;
    return nullptr;
}

} // namespace

std::optional<std::string> CommandArguments::value(std::string_view option) const
{
    auto found = values.find(option);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

std::span<const OptionSpec> sharedOptions()
{
    return commonOptions;
}

Result<CommandArguments, UsageError> parseCommandArguments(const AppCommand& command,
                                                           std::span<const std::string> arguments)
{
    CommandArguments parsed;
    bool optionsEnded = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // A lone "-" is an operand. A negative number is not: "-1" has to follow "--", or it is
        // looked up as an option.
        if (optionsEnded || !argument.starts_with("-") || argument == "-") {
            parsed.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const auto equals = argument.find('=');
        // Splits at the first "=", so "--container=/a=b" has the value "/a=b". Without "=", find
        // gives npos and substr keeps the whole argument.
        const std::string name = argument.substr(0, equals);
        const OptionSpec* option = findOption(command, name);
        if (!option)
            return tl::unexpected(UsageError{fmt::format("unknown option {}", name)});
        // Looked up by the name without its value, so "--day 1 --day=2" is refused as well.
        if (parsed.has(name))
            return tl::unexpected(UsageError{fmt::format("{} is given twice", name)});
        std::string value;
        if (option->valueName.empty()) {
            if (equals != std::string::npos)
                return tl::unexpected(UsageError{fmt::format("{} takes no value", name)});
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (index + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like and steps past it, so `--day -5`
            // gives the value "-5" and "-5" is not read as an option.
            value = arguments[++index];
        } else {
            return tl::unexpected(
                UsageError{fmt::format("{} needs a value ({})", name, option->valueName)});
        }
        // A flag is stored with an empty value, so has tells whether it was given, while value
        // yields an empty string for it.
        parsed.values.emplace(name, std::move(value));
    }
    if (parsed.operands.size() < command.minOperands)
        return tl::unexpected(UsageError{fmt::format("missing {}", command.operands)});
    // The index maxOperands is the first operand too many: with a maximum of 1 and the operands a,
    // b and c, the message names b.
    if (parsed.operands.size() > command.maxOperands)
        return tl::unexpected(UsageError{
            fmt::format("unexpected argument \"{}\"", parsed.operands[command.maxOperands])});
    return parsed;
}

std::string commandHelp(const AppCommand& command)
{
    std::string text = fmt::format("Usage: tavrin {} [OPTIONS]{}{}\n\n{}\n\n{}\n\nOptions:\n",
                                   command.name, command.operands.empty() ? "" : " ",
                                   command.operands, command.summary, command.help);
    // The width is a minimum: "--container DIR" has 15 characters and gets 7 spaces, while a text
    // of 22 or more would run into its help.
    constexpr std::size_t column = 22;
    for (auto options : {command.options, sharedOptions()})
        for (const auto& option : options) {
            const std::string left = option.valueName.empty()
                                         ? std::string(option.name)
                                         : fmt::format("{} {}", option.name, option.valueName);
            text += fmt::format("  {:<{}}{}\n", left, column, option.help);
        }
    return text + "\n" + std::string(exitStatuses);
}

} // namespace tavrin::app
