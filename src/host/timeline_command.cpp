/*
 * Handles the "timeline" command, which asks the widget's provider for one answer and prints it as
 * a JSON object. runTimeline turns the arguments into a clock, a container and a request kind,
 * builds the provider from them and takes one of three paths: placeholder, snapshot or timeline.
 * Each path ends in a single entry, which describe and addSnapshot turn into JSON. The object is
 * printed once, after the chosen path has succeeded, so a failing run leaves no partial JSON on
 * standard output.
 */
#include "host/timeline_command.hpp"

#include "host/command_line.hpp"
#include "model/widget_snapshot_coding.hpp"
#include "timeline/tavrin_widget_provider.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tavrin::host {

namespace {

// The second field tells whether the option takes a value: --now and --request are read with
// value(), --preview only with has().
constexpr OptionSpec timelineOptions[] = {
    containerOption,
    {"--now", true},
    {"--request", true},
    {"--preview", false},
};

nlohmann::ordered_json describe(const TavrinWidgetEntry& entry)
{
    nlohmann::ordered_json answer;
    answer["date"] = formatInternetDate(entry.date);
    answer["state"] = toString(entry.state);
    return answer;
}

// Called last on each path, since ordered_json prints keys in insertion order: a timeline answer
// reads date, state, policy, snapshot. An entry whose state carries no snapshot gets no "snapshot"
// key, rather than a null one.
void addSnapshot(nlohmann::ordered_json& answer, const TavrinWidgetEntry& entry)
{
    if (const WidgetSnapshot* snapshot = entry.state.snapshot())
        answer["snapshot"] = toJson(*snapshot);
}

int runTimeline(std::span<const std::string> rawArguments)
{
    auto parsed = parseArguments(rawArguments, timelineOptions);
    if (auto* error = std::get_if<UsageError>(&parsed))
        return reportUsageError(timelineCommand(), error->message);
    auto& arguments = std::get<ParsedArguments>(parsed);
    if (!arguments.operands.empty())
        return reportUsageError(timelineCommand(), fmt::format("unexpected argument \"{}\"",
                                                               arguments.operands.front()));

    Date now = currentDate();
    if (auto text = arguments.value("--now")) {
        auto date = parseInternetDate(*text);
        if (!date)
            return reportUsageError(
                timelineCommand(), fmt::format("--now \"{}\" is not an RFC 3339 date-time", *text));
        now = *date;
    }
    // An omitted --request becomes "timeline". Past the check below, request holds one of three
    // known words, so the final else can only mean a timeline.
    std::string request = arguments.value("--request").value_or("timeline");
    if (request != "timeline" && request != "snapshot" && request != "placeholder")
        return reportUsageError(
            timelineCommand(),
            fmt::format("--request \"{}\" is not one of timeline, snapshot, placeholder", request));

    // The clock returns the captured copy of now, so the provider sees one unchanging instant for
    // the whole run, with or without --now.
    TavrinWidgetProvider provider(fileManagerFor(arguments), [now] { return now; });
    TimelineProviderContext context;
    context.family = WidgetFamily::systemMedium;
    context.isPreview = arguments.has("--preview");

    nlohmann::ordered_json answer;
    if (request == "placeholder") {
        TavrinWidgetEntry entry = provider.placeholder(context);
        answer = describe(entry);
        addSnapshot(answer, entry);
    } else if (request == "snapshot") {
        auto entry = requestSnapshot(provider, context);
        if (!entry) {
            reportError(timelineCommand(), "the provider did not answer");
            return exitFailure;
        }
        answer = describe(*entry);
        addSnapshot(answer, *entry);
    } else {
        auto timeline = requestTimeline(provider, context);
        // A timeline with no entry or with two counts as a failure, which also makes front() below
        // valid.
        if (!timeline || timeline->entries.size() != 1) {
            reportError(timelineCommand(), "the provider did not answer with one entry");
            return exitFailure;
        }
        const TavrinWidgetEntry& entry = timeline->entries.front();
        answer = describe(entry);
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
    // Built on the first call and kept until exit, so the returned reference stays valid;
    // runTimeline fetches the same object for its error reports.
    static const Command command{
        "timeline",
        "timeline [--container DIR] [--now DATE] [--request timeline|snapshot|placeholder] "
        "[--preview]",
        "Print the entry the widget would show now, as JSON",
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
        &runTimeline,
    };
    return command;
}

} // namespace tavrin::host
