/*
 * Asks the widget's timeline provider for a placeholder, a snapshot or a timeline and prints the
 * answer as one JSON object. runTimeline reads the options, builds a provider with a fixed clock
 * over the chosen container and calls it as the request demands. The three branches share describe
 * and addSnapshot, so an entry looks the same in each; only a timeline adds a policy. Nothing is
 * printed on standard output until the whole answer is built.
 */
#include "cli/headless_commands/timeline_command.hpp"

#include "cli/framework/common_options.hpp"
#include "cli/framework/container_policy.hpp"
#include "cli/framework/reporting.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/timeline/tavrin_widget_provider.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tavrin::cli {

namespace {

constexpr OptionSpec timelineOptions[] = {
    containerOption,
    nowOption.syntax,
    requestOption.syntax,
    previewOption,
};

nlohmann::ordered_json describe(const TavrinWidgetEntry& entry)
{
    // Keys are printed in the order of insertion, so the date and state come first and whatever
    // the caller adds follows.
    nlohmann::ordered_json answer;
    answer["date"] = formatInternetDate(entry.date);
    answer["state"] = toString(entry.state);
    return answer;
}

void addSnapshot(nlohmann::ordered_json& answer, const TavrinWidgetEntry& entry)
{
    // A state that carries no snapshot gives a null pointer here, and the key is then left out
    // altogether rather than written as null.
    if (const WidgetSnapshot* snapshot = entry.state.snapshot())
        answer["snapshot"] = toJson(*snapshot);
}

int runTimeline(const ParsedArguments& arguments)
{
    // These are the defaults. readOption receives both variables and puts the parsed values in
    // them, so a missing option leaves the current time and a timeline request.
    Date now = currentDate();
    // Both options are read while the list is built, before the loop body first runs; the loop
    // only looks for errors. If both values are bad, the one for --now is reported, as it stands
    // first.
    auto request = ProviderRequest::timeline;
    for (const auto& read :
         {readOption(arguments, nowOption, now), readOption(arguments, requestOption, request)})
        if (!read)
            return reportUsageError(timelineCommand(), read.error().message);

    auto fileManager = fileManagerFor(arguments);
    if (auto refused = refuseUntrustedContainer(timelineCommand(), fileManager))
        return *refused;
    // The clock captures a copy of the instant and returns it on each call, so the provider sees
    // one unchanging time however long the request takes, and a run with --now can be repeated.
    TavrinWidgetProvider provider(std::move(fileManager), [now] { return now; });
    TimelineProviderContext context;
    // The family is fixed, as no option chooses another.
    context.family = WidgetFamily::systemMedium;
    context.isPreview = arguments.has(previewOption.name);

    nlohmann::ordered_json answer;
    if (request == ProviderRequest::placeholder) {
        TavrinWidgetEntry entry = provider.placeholder(context);
        answer = describe(entry);
        addSnapshot(answer, entry);
    } else if (request == ProviderRequest::snapshot) {
        // An empty result means that the provider gave no entry, which is reported as a failure
        // and not printed as an empty object.
        auto entry = requestSnapshot(provider, context);
        if (!entry) {
            reportError(timelineCommand(), "the provider did not answer");
            return exitFailure;
        }
        answer = describe(*entry);
        addSnapshot(answer, *entry);
    } else {
        auto timeline = requestTimeline(provider, context);
        // The printed object has room for one entry, so a timeline of none or of two is refused
        // instead of being cut short. This check also makes front() below valid.
        if (!timeline || timeline->entries.size() != 1) {
            reportError(timelineCommand(), "the provider did not answer with one entry");
            return exitFailure;
        }
        const TavrinWidgetEntry& entry = timeline->entries.front();
        answer = describe(entry);
        // A policy with a reload date becomes an object with the single key "after"; one without a
        // date becomes the plain string "never". It is set before the snapshot is added, so the
        // long snapshot stays last in the output.
        if (auto reloadDate = timeline->policy.reloadDate())
            answer["policy"] = {{"after", formatInternetDate(*reloadDate)}};
        else
            answer["policy"] = "never";
        addSnapshot(answer, entry);
    }
    fmt::print("{}\n", answer.dump(2));
    return exitSuccess;
}

} // namespace

const Command& timelineCommand()
{
    static const Command command{
        "timeline",
        "timeline [--container DIR] [--now DATE] [--request timeline|snapshot|placeholder] "
        "[--preview]",
        "Asks the widget's timeline provider what the host would get, and prints one JSON object:\n"
        "\"date\" (the entry's instant), \"state\" (\"ready\", \"waitingForApp\" or \"stale\"), "
        "for a\n"
        "timeline request \"policy\" ({\"after\": DATE} or \"never\"), and for a ready state\n"
        "\"snapshot\", the snapshot with the parked presses of its day applied, in the file's "
        "format.\n\n"
        "Options:\n"
        "  --container DIR  use DIR as the shared container instead of the app group's\n"
        "  --now DATE       take DATE (RFC 3339, e.g. 2025-03-01T08:15:00Z) as the current time\n"
        "  --request KIND   timeline (the default), snapshot or placeholder\n"
        "  --preview        ask as the widget gallery does (read by a snapshot request only)\n"
        "  --help           show this help\n\n"
        "Exit status: 0 with an answer, 2 for a usage error.\n",
        timelineOptions,
        0,
        &runTimeline,
    };
    return command;
}

} // namespace tavrin::cli
