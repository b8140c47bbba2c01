/*
 * Sorts raw arguments into option values, flags and operands, guided by the options a command
 * accepts. The scan goes once from left to right and stops at the first error, so a caller gets
 * either a complete result or one message. The help check is separate and needs no option list.
 */
#include "cli/framework/arguments.hpp"

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>

namespace tavrin::cli {

std::optional<std::string> ParsedArguments::value(std::string_view option) const
{
    if (auto found = values.find(option); found != values.end())
        return found->second;
    return std::nullopt;
}

Result<ParsedArguments, UsageError> parseArguments(std::span<const std::string> arguments,
                                                   std::span<const OptionSpec> options)
{
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // A lone "-" and an empty string are too short to be options and become operands.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parsed.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // "--size=364x170" gives the name "--size". Without '=' the position is npos and substr
        // takes the whole argument. Only the first '=' splits, so a value may contain more of
        // them.
        auto equals = argument.find('=');
        std::string_view name = std::string_view(argument).substr(0, equals);
        auto spec = std::find_if(options.begin(), options.end(),
                                 [&](auto& option) { return option.name == name; });
        if (spec == options.end())
            return failed(UsageError{fmt::format("unknown option {}", name)});
        if (parsed.values.contains(name) || parsed.flags.contains(name))
            return failed(UsageError{fmt::format("{} given twice", name)});
        if (!spec->takesValue) {
            if (equals != std::string::npos)
                return failed(UsageError{fmt::format("{} takes no value", name)});
            parsed.flags.emplace(name);
        } else if (equals != std::string::npos) {
            parsed.values.emplace(name, argument.substr(equals + 1));
        } else if (index + 1 < arguments.size()) {
            // Stepping the index here keeps the value from being read again as an option; even
            // "--" is taken as a value in this place.
            parsed.values.emplace(name, arguments[++index]);
        } else {
            return failed(UsageError{fmt::format("{} needs a value", name)});
        }
    }
    return parsed;
}

// Works on the raw arguments, so a command line that would not parse can still get its help.
bool asksForHelp(std::span<const std::string> arguments)
{
    for (auto& argument : arguments) {
        if (argument == "--")
            return false;
        if (argument == "--help" || argument == "-h")
            return true;
    }
    return false;
}

} // namespace tavrin::cli
