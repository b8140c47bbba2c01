/*
 * Writes the whole store out as JSON and reads such a file back in. An export goes from
 * exportStore through encodeStoreExport to writeExport. An import is read, decoded, given a mode
 * by importMode and checked against the habits that will stay; only then does storeImport write,
 * in one transaction, and the result is published. In both directions "-" stands for the standard
 * stream.
 */
#include "app/commands/transfer_commands.hpp"

#include "app/commands/command_context.hpp"
#include "app/commands/import_checks.hpp"
#include "app/store/store_export.hpp"
#include "core/foundation/file_reading.hpp"
#include "core/foundation/file_writing.hpp"

#include <array>
#include <cstdio>
#include <fmt/format.h>
#include <unistd.h>

namespace tavrin::app {

namespace {

// Ten years of a hundred habits take some 20 MiB; this leaves room and still
// keeps a wrong file (a disk image, an endless pipe) from filling the memory.
constexpr std::size_t largestImport = 256 * 1024 * 1024;
constexpr std::string_view standardStream = "-";

constexpr std::array importOptions{
    OptionSpec{"--merge", "", "add to a store that holds habits; what it holds wins"},
    OptionSpec{"--replace", "", "delete every habit of the store first, with its history"},
};

// Writes the text to standard output or to a file, and leaves it to the caller to name the target
// in the message.
Result<void> writeExport(const std::string& target, std::string_view text)
{
    if (target == standardStream) {
        // fwrite may only fill the buffer, so a full disk or a closed pipe can first show at the
        // flush. Without that check, a cut-off export would pass for a whole one.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            return tl::unexpected(platformError(errno));
        return {};
    }
    // Made absolute so that a bare name such as "habits.json" has a parent directory to write in,
    // the current one.
    const std::filesystem::path file = std::filesystem::absolute(target);
    // A target that ends in a slash, such as "backup/", names a directory and leaves no file name
    // to write to.
    if (!file.has_filename())
        return tl::unexpected(platformError(EISDIR));
    // The history is the user's own: private, whatever the umask.
    return writeFileAtomically(file.parent_path(), file.filename().string(), text, flushDirectory,
                               privateFilePermissions);
}

int runExport(CommandContext& context)
{
    auto store = openStore(context);
    if (!store)
        return store.error().exitStatus;
    // The store is read completely before the target is touched, so a failure here leaves an
    // earlier export in place.
    auto document = exportStore(store->get());
    if (!document)
        return report(context, exitSystemFailure, document.error().description).exitStatus;
    const std::string target = context.arguments.operands.empty()
                                   ? std::string(standardStream)
                                   : context.arguments.operands.front();
    if (auto written = writeExport(target, encodeStoreExport(*document)); !written)
        return report(context, exitSystemFailure,
                      fmt::format("{}: {}", target == standardStream ? "standard output" : target,
                                  written.error().description))
            .exitStatus;
    return exitSuccess;
}

// Reads at most largestImport bytes. A failure is reported here and the error carries its exit
// status, so the caller only has to return it.
Step<std::string> readImport(CommandContext& context, const std::string& source)
{
    auto text = source == standardStream ? readToEnd(STDIN_FILENO, largestImport)
                                         : readRegularFile(source, largestImport);
    if (!text)
        return tl::unexpected(
            report(context, exitUsage,
                   fmt::format("{}: {}", source == standardStream ? "standard input" : source,
                               text.error().description)));
    // `text` holds the string inside a result, so a plain return of it would copy what may be a
    // very large text.
    return std::move(*text);
}

enum class ImportMode { intoEmpty, merge, replace };

// Refuses only a store that holds habits when neither option is given; with an option, or with an
// empty store, the import goes on.
Step<ImportMode> importMode(CommandContext& context, std::size_t heldHabits)
{
    const bool merge = context.arguments.has("--merge");
    const bool replace = context.arguments.has("--replace");
    if (heldHabits > 0 && !merge && !replace)
        return tl::unexpected(report(
            context, exitFailure,
            fmt::format("the store holds {} habit(s) already; --merge adds the file's to them, "
                        "--replace deletes them first",
                        heldHabits)));
    // The options count for an empty store too: with --merge it still keeps its own day start hour
    // and does not take the file's.
    return replace ? ImportMode::replace : merge ? ImportMode::merge : ImportMode::intoEmpty;
}

// Makes all the changes of an import in one transaction. Each failure returns before the commit,
// so a replace that fails halfway does not commit the removal either.
Result<void, StoreFailure> storeImport(HabitStore& store, const StoreExport& document,
                                       ImportMode mode)
{
    auto transaction = Transaction::begin(store.database());
    if (!transaction)
        return tl::unexpected(transaction.error());
    // Has to come before the merge, in which the store's own data wins: habits still there would
    // hold back the file's.
    if (mode == ImportMode::replace)
        if (auto removed = store.removeAllHabits(); !removed)
            return removed;
    // A merge keeps the store's own day start: its days are counted by it.
    if (mode != ImportMode::merge)
        if (auto set = store.setDayStartHour(document.dayStartHour); !set)
            return set;
    // Serves all three modes. After a replace, or in an empty store, there is nothing left to win
    // over the file, so all of it goes in.
    if (auto merged = mergeExportedHabits(store, document); !merged)
        return merged;
    return transaction->commit();
}

// Goes from the cheapest check to the writes: the options, the file, the store, the mode and the
// contents.
int runImport(CommandContext& context)
{
    // Comes before the reading, so that contradicting options do not use up standard input first.
    if (context.arguments.has("--merge") && context.arguments.has("--replace"))
        return report(context, exitUsage, "--merge and --replace contradict; give one").exitStatus;
    const std::string& source = context.arguments.operands.front();
    auto text = readImport(context, source);
    if (!text)
        return text.error().exitStatus;
    // Decoded before the store is opened, so a file that is not a valid export ends the command
    // without touching the store.
    auto document = decodeStoreExport(*text);
    if (!document)
        return report(context, exitFailure,
                      fmt::format("{}: {}", source, describe(document.error())))
            .exitStatus;
    auto store = openStore(context);
    if (!store)
        return store.error().exitStatus;
    // Archived habits are included: they too make a store count as holding habits, and the file is
    // checked against them as well.
    auto held = store->get().habits(ArchivedHabits::included);
    if (!held)
        return report(context, exitSystemFailure, held.error().description).exitStatus;
    auto mode = importMode(context, held->size());
    if (!mode)
        return mode.error().exitStatus;
    // The habits the file has to get along with. A replace deletes the held ones, so it is checked
    // against none. The span only points into `held`, which has to outlive the check.
    const auto others =
        *mode == ImportMode::replace ? std::span<const Habit>{} : std::span<const Habit>{*held};
    if (auto checked = checkImport(*document, others); !checked)
        return report(context, exitFailure, fmt::format("{}: {}", source, checked.error()))
            .exitStatus;
    if (auto stored = storeImport(store->get(), *document, *mode); !stored)
        return report(context, exitSystemFailure, stored.error().description).exitStatus;
    // Counts the habits in the file, not the new ones: merging a file of five habits into a store
    // that has three of them prints 5.
    fmt::print("imported {} habit(s) from {}\n", document->habits.size(),
               source == standardStream ? "standard input" : source);
    return publishChanges(context, true);
}

} // namespace

const AppCommand& exportCommand()
{
    static const AppCommand command{
        "export",
        "[FILE]",
        "Write every habit, its history, its timer and the settings as JSON.",
        "To FILE (written whole or not at all, readable by you alone), or to standard output\n"
        "without one or for \"-\". `tavrin import` reads it back as it was; the format is\n"
        "described in the package's integration.md.",
        {},
        0,
        1,
        &runExport};
    return command;
}

// The 256 MiB in this help is largestImport written out, so the two have to change together.
const AppCommand& importCommand()
{
    static const AppCommand command{
        "import",
        "FILE",
        "Read habits, their history and the settings from an export.",
        "FILE is what `tavrin export` wrote, or \"-\" for standard input (at most 256 MiB).\n"
        "Nothing is stored unless the whole file is right. A store that holds habits is\n"
        "refused unless --merge or --replace says what to do: --merge adds the habits it\n"
        "lacks and, for a habit it has, the days it lacks, keeping its own settings;\n"
        "--replace deletes its habits and their history first and takes the file's settings.",
        importOptions,
        1,
        1,
        &runImport};
    return command;
}

} // namespace tavrin::app
