/*
 * Prints the widget's laid-out view tree as JSON in place of drawing it. The options become a
 * WidgetSelection, which picks the container, the request and the size; the provider's entry for
 * it is laid out, and ui::inspect describes the result for the chosen appearance. Each step needs
 * the one before, and the first that fails ends the command with its own exit status.
 */
#include "cli/drawing_commands/inspect_command.hpp"

#include "cli/drawing_commands/widget_selection.hpp"
#include "cli/framework/container_policy.hpp"
#include "cli/framework/reporting.hpp"
#include "face/widget/tavrin_widget_bundle.hpp"
#include "toolkit/export/inspect.hpp"

#include <fmt/format.h>

namespace tavrin::cli {

namespace {

// Only the JSON goes to standard output here; failures go through the reporting helpers.
int runInspect(const ParsedArguments& arguments)
{
    // Bad options are found here, before the container is looked at.
    auto read = readSelection(arguments);
    if (!read)
        return reportUsageError(inspectCommand(), read.error().message);
    const WidgetSelection& selection = *read;
    // Has to come before requestEntry, since the provider may read the container. A returned value
    // is the exit status to end with; no value means go on.
    if (auto refused = refuseUntrustedContainer(inspectCommand(), selection.fileManager))
        return *refused;

    const auto configuration = bundledConfiguration();
    // Unlike the gallery, which fixes its request, this passes on the time, request kind and
    // preview flag the user chose.
    auto entry = requestEntry(configuration, selection);
    if (!entry) {
        reportError(inspectCommand(), "the provider did not answer");
        return exitFailure;
    }
    // The appearance is given to inspect as well, because colours are resolved only when the tree
    // is described.
    const auto answer =
        ui::inspect(layoutWidget(configuration, *entry, selection), selection.appearance);
    fmt::print("{}\n", answer.dump(2));
    return exitSuccess;
}

} // namespace

// Built once and kept for the life of the program; runInspect calls it too, for its error reports.
const Command& inspectCommand()
{
    static const Command command{
        "inspect",
        "inspect --family small|medium|large [--appearance light|dark] [--size WxH] [--container "
        "DIR]\n"
        "                     [--now DATE] [--request timeline|snapshot|placeholder] [--preview]",
        "Lays out what `render` would draw for the same options and prints the view tree as JSON:\n"
        "every view with its type, its frame in points from the widget's top-left corner, and what "
        "it\n"
        "draws (texts, fonts, symbols, shapes, colours resolved for the appearance), buttons with\n"
        "their intent and parameters. The README describes the schema.\n\n"
        "Options:\n"
        "  --family F         small (170x170 points), medium (364x170) or large (364x382)\n"
        "  --appearance A     light (the default) or dark: the colours printed\n"
        "  --size WxH         lay the widget out in W by H points instead of the family's size\n"
        "  --container DIR    use DIR as the shared container instead of the app group's\n"
        "  --now DATE         take DATE (RFC 3339) as the current time\n"
        "  --request KIND     timeline (the default), snapshot or placeholder\n"
        "  --preview          ask as the widget gallery does (read by a snapshot request only)\n"
        "  --help             show this help\n\n"
        "Exit status: 0 with an answer, 1 when the provider gives none, 2 for a usage error.\n",
        selectionOptions,
        0,
        &runInspect,
    };
    return command;
}

} // namespace tavrin::cli
