/*
 * Runs the service that keeps the widget up to date until it is told to stop. runServe sets up in
 * a fixed order: the stop signals, the store, the lock that keeps a second service away, and the
 * widget's container. It then hands over to serveHabits, which reports back through the onSync
 * callback and returns only at the end.
 */
#include "app/commands/serve_command.hpp"

#include "app/commands/command_context.hpp"
#include "app/service/habit_service.hpp"
#include "app/service/instance_lock.hpp"
#include "app/store/store_location.hpp"
#include "core/storage/queue_location.hpp"

#include <fmt/format.h>

namespace tavrin::app {

namespace {

constexpr std::string_view lockFileName = "serve.lock";

int runServe(CommandContext& context)
{
    // Comes first, so that a stop sent while the store is being opened or the lock taken finds the
    // signals held already.
    if (auto held = holdStopSignals(); !held)
        return report(context, exitSystemFailure,
                      fmt::format("cannot hold the stop signals: {}", held.error().description))
            .exitStatus;
    auto store = openStore(context);
    if (!store)
        return store.error().exitStatus;
    auto storeFile = defaultStoreFile();
    if (!storeFile)
        return report(context, exitUsage, storeFile.error().description).exitStatus;
    // The lock lies beside the store's file, so services for stores in different directories do
    // not shut each other out.
    const auto lockFile = storeFile->parent_path() / lockFileName;
    // A local of the whole function, so that it outlives serveHabits; in an inner scope it would
    // be gone before the service ends.
    auto lock = InstanceLock::take(lockFile);
    if (!lock)
        return report(context, exitSystemFailure,
                      fmt::format("{}: {}", lockFile.string(), lock.error().description))
            .exitStatus;
    // No error but no lock either means that another service holds it. That counts as success, so
    // starting twice does no harm.
    if (!*lock) {
        fmt::print("tavrin serve: already running for {}\n", storeFile->string());
        return exitSuccess;
    }
    auto container = trustedContainer(context.fileManager);
    if (!container)
        return report(context, exitUsage, container.error().description).exitStatus;
    if (!*container)
        return report(context, exitUsage, "no data directory for the widget's container")
            .exitStatus;

    ServiceSettings settings;
    settings.container = (*container)->path;
    // A difference and not an instant, so that the service's clock runs on: with --now one hour
    // ahead of the real time, it stays one hour ahead.
    settings.clockOffset = context.now - currentDate();
    // A failed sync is only reported. The status given to report is dropped here, so the service
    // carries on.
    settings.onSync = [&](const Result<SyncReport, SyncFailure>& synced) {
        if (!synced)
            report(context, exitSuccess,
                   fmt::format("the widget was not updated, trying again: {}",
                               synced.error().description));
        else
            for (const auto& warning : synced->warnings)
                report(context, exitSuccess, warning);
    };
    if (auto served = serveHabits(*store, context.fileManager, context.weekdayInitials, settings);
        !served)
        return report(context, exitSystemFailure,
                      fmt::format("cannot wait for presses: {}", served.error().description))
            .exitStatus;
    return exitSuccess;
}

} // namespace

const AppCommand& serveCommand()
{
    static const AppCommand command{
        "serve",
        "",
        "Apply the widget's presses as they are parked, and start each new day.",
        "Runs until stopped (SIGTERM, SIGINT or SIGHUP), one for each store: a second start\n"
        "says so and exits 0. It publishes at once, then applies each press within moments of\n"
        "its parking, and publishes the new day at the day's start, sleeping in between. A\n"
        "published snapshot stays valid a minute past the next day's start, so that the widget\n"
        "never shows the stale message while the service runs. --now moves its clock by the\n"
        "difference to the real time.",
        {},
        0,
        0,
        &runServe};
    return command;
}

} // namespace tavrin::app
