#include "cli/headless_commands/reload_command.hpp"

#include "cli/framework/common_options.hpp"
#include "cli/framework/reporting.hpp"
#include "core/timeline/widget_kind.hpp"
#include "core/widgetkit/reload_signal_emitter.hpp"

#include <fmt/format.h>

namespace tavrin::cli {

namespace {

constexpr OptionSpec kindOption{"--kind", true};
constexpr OptionSpec reloadOptions[] = {kindOption};

int runReload(const ParsedArguments& arguments)
{

    const std::string kind = arguments.value(kindOption.name).value_or(std::string(widgetKind));
    const auto outcome = emitReloadSignal(kind);
    // Nobody listening is an ordinary answer for a caller that fires and
    // forgets, and without a session bus nobody can listen.
    switch (outcome.delivery) {
    case ReloadSignalOutcome::Delivery::noSessionBus:
        fmt::print("no widget host is listening ({})\n", outcome.error->description);
        break;
    case ReloadSignalOutcome::Delivery::refused:
        reportError(reloadCommand(), outcome.error->description);
        return exitFailure;
    case ReloadSignalOutcome::Delivery::sent:
        if (outcome.error)
            fmt::print("reload of \"{}\" sent; the hosts could not be counted ({})\n", kind,
                       outcome.error->description);
        else if (outcome.listeningHosts == 0)
            fmt::print("no widget host is listening\n");
        else
            fmt::print("reload of \"{}\" sent to {} widget host{}\n", kind, outcome.listeningHosts,
                       outcome.listeningHosts == 1 ? "" : "s");
        break;
    }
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
