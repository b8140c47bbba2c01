/*
 * Takes a command name with its arguments to the code that runs it. The name is looked up in the
 * bundle-wide table; a command of another program replaces this process, and one of this program
 * is found among the commands its main passed in. From there the order is fixed: help, parsing,
 * the container and operand checks, then the command's own function, whose result becomes the exit
 * status.
 */
#include "cli/framework/dispatch.hpp"

#include "cli/framework/common_options.hpp"
#include "cli/framework/reporting.hpp"
#include "core/foundation/bundle.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fmt/format.h>
#include <unistd.h>
#include <vector>

namespace tavrin::cli {

namespace {

// Returns only on failure.
int forwardTo(Program program, std::span<const std::string> arguments)
{
    const auto path = programPath(program);
    std::vector<char*> argv;
    // By convention the first entry is the program itself, and execv needs the null at the end.
    // The pointers refer to strings owned by `path` and `arguments`, which must stay alive and
    // unchanged until the call; execv does not write to them, so casting const away is sound.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    fmt::print(stderr, "tavrin-widget: cannot run {}: {}\n", path.string(), std::strerror(errno));
    return exitUsage;
}

int reportUnknownCommand(std::string_view name)
{
    fmt::print(
        stderr,
        "tavrin-widget: unknown command \"{}\"\nRun 'tavrin-widget --help' for the commands.\n",
        name);
    return exitUsage;
}

} // namespace

std::filesystem::path programPath(Program program)
{
    const auto root = Bundle::main().bundlePath();
    switch (program) {
    case Program::headless:
        return root / "bin" / "tavrin-widget";
    case Program::drawing:
        return root / "libexec" / "tavrin-widget-ui";
    case Program::desktopHost:
        return root / "libexec" / "tavrin-widget-host";
    }
    return {};
}

int runCommand(const Command& command, std::span<const std::string> arguments)
{
    if (asksForHelp(arguments)) {
        printHelp(command);
        return exitSuccess;
    }
    auto parsed = parseArguments(arguments, command.options);
    if (!parsed)
        return reportUsageError(command, parsed.error().message);
    const ParsedArguments& values = *parsed;
    if (auto container = checkContainerOption(values); !container)
        return reportUsageError(command, container.error().message);
    // The index names the first surplus operand: with a maximum of 0, `render a b` complains about
    // "a". The size test guarantees that this element exists.
    if (values.operands.size() > command.maxOperands)
        return reportUsageError(command, fmt::format("unexpected argument \"{}\"",
                                                     values.operands[command.maxOperands]));
    // Whatever goes wrong beneath a command ends in one line and a status,
    // never in an abort.
    try {
        return command.run(values);
    } catch (const std::exception& failure) {
        reportError(command, fmt::format("unexpected failure: {}", failure.what()));
    } catch (...) {
        reportError(command, "unexpected failure");
    }
    // Reached only after an exception, so this status stays apart from the one a command returns
    // itself.
    return exitSystemFailure;
}

int dispatch(Program self, std::span<const Command* const> commands,
             std::span<const std::string> arguments)
{
    if (arguments.empty())
        return reportUnknownCommand("");
    const std::string& name = arguments.front();
    const CommandListing* listing = findListing(name);
    if (!listing)
        return reportUnknownCommand(name);
    if (listing->program != self)
        return forwardTo(listing->program, arguments);
    // The span holds pointers, so `command` is an iterator to a pointer and is dereferenced twice
    // below.
    auto command = std::ranges::find(commands, name, &Command::name);
    if (command == commands.end())
        return reportUnknownCommand(name);
    // The command name is dropped here, whereas forwardTo passes it on because the other program
    // has to look it up again.
    return runCommand(**command, arguments.subspan(1));
}

} // namespace tavrin::cli
