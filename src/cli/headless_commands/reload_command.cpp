/*
 * Sends the reload signal for one widget kind and prints what is known about the hosts listening.
 * The result of emitReloadSignal has two levels: the outer one says whether the signal was sent,
 * and the host count inside it can be an error of its own. Only a refused signal gives a failing
 * status.
 */
#include "cli/headless_commands/reload_command.hpp"

#include "cli/framework/common_options.hpp"
#include "cli/framework/reporting.hpp"
#include "core/foundation/lossless_text.hpp"
#include "core/timeline/widget_kind.hpp"
#include "core/widgetkit/reload_signal_emitter.hpp"

#include <fmt/format.h>

namespace tavrin::cli {

namespace {

constexpr OptionSpec kindOption{"--kind", true};
constexpr OptionSpec reloadOptions[] = {kindOption};

int runReload(const ParsedArguments& arguments)
{

    // Without --kind the widget's own kind is used. A given text is sent unchanged and escaped
    // only where it is printed.
    const std::string kind = arguments.value(kindOption.name).value_or(std::string(widgetKind));
    const auto sent = emitReloadSignal(kind);
    if (!sent) {
        const ReloadFailure& failure = sent.error();
        if (failure.kind == ReloadFailure::Kind::refused) {
            reportError(reloadCommand(), failure.error.description);
            return exitFailure;
        }
        // Nobody listening is an ordinary answer for a caller that fires and
        // forgets, and without a session bus nobody can listen.
        fmt::print("no widget host is listening ({})\n", failure.error.description);
        return exitSuccess;
    }
    // The signal is already out at this point, so a failed count changes the wording but not the
    // status. A count of 0 has its own sentence, 1 prints "1 widget host" and 3 prints "3 widget
    // hosts".
    const auto& hosts = sent->listeningHosts;
    if (!hosts)
        fmt::print("reload of \"{}\" sent; the hosts could not be counted ({})\n",
                   escapedForDisplay(kind), hosts.error().description);
    else if (*hosts == 0)
        fmt::print("no widget host is listening\n");
    else
        fmt::print("reload of \"{}\" sent to {} widget host{}\n", escapedForDisplay(kind), *hosts,
                   *hosts == 1 ? "" : "s");
    return exitSuccess;
}

} // namespace

const Command& reloadCommand()
{
    static const Command command{
        "reload",
        "reload [--kind K]",
        "Sends the signal ReloadTimelines(s kind) on the session bus, which every running widget\n"
        "host receives; hosts reload only for their own kind. Prints how many hosts are "
        "listening,\n"
        "or that none is, and exits 0 either way; exits 1 only when the bus refuses the signal.\n\n"
        "Options:\n"
        "  --kind K  the widget kind to reload (default \"TavrinWidget\")\n",
        reloadOptions,
        0,
        &runReload,
    };
    return command;
}

} // namespace tavrin::cli
