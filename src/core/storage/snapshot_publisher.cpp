/*
 * Turns a candidate document into the file the widget loads. The readSnapshotDocument overloads
 * fetch the bytes, and publishSnapshot then decodes them as a check, prepares the container and
 * writes them. The decoding comes before the first change on disk, so a refused document leaves
 * the container as it was. Errors from the file layer become a PublishFailure, whose kind tells
 * the caller which stage stopped.
 */
#include "core/storage/snapshot_publisher.hpp"

#include "core/foundation/file_reading.hpp"
#include "core/foundation/temporary_files.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/app_group.hpp"
#include "core/storage/queue_location.hpp"
#include "core/storage/snapshot_loader.hpp"

#include <cerrno>
#include <fmt/format.h>

namespace tavrin {

namespace {

// Only the owner may read the habits or park presses.
constexpr auto privateDirectoryPermissions = std::filesystem::perms::owner_all;

// Why the document at `source` cannot be published, from why it could not be
// read: the file layer answers a document past the limit with EFBIG.
PublishFailure readFailure(std::string_view source, const PlatformError& error)
{
    // The shift turns bytes into whole MiB for the message: 4194304 >> 20 is 4.
    if (error.code == EFBIG)
        return {PublishFailure::Kind::unreadableDocument,
                fmt::format("{} is larger than {} MiB, the most a snapshot may be", source,
                            maximumSnapshotDocumentSize >> 20)};
    // Kept apart from the general failure because here a second attempt can succeed.
    if (error.code == fileChangedWhileRead)
        return {PublishFailure::Kind::changedWhileRead,
                fmt::format("{} changed while it was read; publish it again once it is "
                            "written whole",
                            source)};
    return {PublishFailure::Kind::unreadableDocument,
            fmt::format("cannot read {}: {}", source, error.description)};
}

// Names the final snapshot path even when the step that failed was flushing a directory above it.
PublishFailure writeFailure(const std::filesystem::path& snapshot, const PlatformError& error)
{
    return {PublishFailure::Kind::writeFailed,
            fmt::format("cannot write {}: {}", snapshot.string(), error.description)};
}

// The directory a new directory was made in, to be flushed so that the new
// one survives a power cut.
std::filesystem::path parentOf(const std::filesystem::path& directory)
{
    // A relative path of one component, such as "data", has an empty parent, which cannot be
    // opened for flushing; its real parent is the current directory.
    auto parent = directory.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

} // namespace

Result<std::string, PublishFailure> readSnapshotDocument(const std::filesystem::path& path)
{
    auto document = readRegularFile(path, maximumSnapshotDocumentSize, Steadiness::steady);
    if (!document)
        return failed(readFailure(path.string(), document.error()));
    return std::move(*document);
}

Result<std::string, PublishFailure> readSnapshotDocument(int descriptor)
{
    // A descriptor carries no path to name, so failures call the source standard input.
    auto document = readToEnd(descriptor, maximumSnapshotDocumentSize);
    if (!document)
        return failed(readFailure("standard input", document.error()));
    return std::move(*document);
}

Result<void, PublishFailure> publishSnapshot(const FileManager& fileManager,
                                             std::string_view document, const DirectoryFlush& flush)
{
    // The decoded value is dropped, since the original bytes are what gets written.
    if (auto decoded = decodeWidgetSnapshotReportingFailure(document); !decoded)
        return failed(
            PublishFailure{PublishFailure::Kind::notASnapshot, describe(decoded.error())});

    // Two layers to unwrap: a failed result carries an error to pass on, while a successful but
    // empty one means that no container was found.
    auto trusted = trustedContainer(fileManager);
    if (!trusted)
        return failed(
            PublishFailure{PublishFailure::Kind::unusableContainer, trusted.error().description});
    if (!*trusted)
        return failed(PublishFailure{
            PublishFailure::Kind::unusableContainer,
            fmt::format("no shared container for the app group \"{}\"", appGroupIdentifier())});
    const auto container = &(*trusted)->path;
    auto made = createDirectories(*container, privateDirectoryPermissions);
    if (!made)
        return failed(PublishFailure{PublishFailure::Kind::unusableContainer,
                                     fmt::format("the container {} cannot be used: {}",
                                                 container->string(), made.error().description)});
    const auto snapshot = *container / snapshotFileName;
    // For a new /a/b and /a/b/c this flushes /a and then /a/b, the directories that hold the new
    // entries. It must precede the write, or a durable file could sit in a directory lost in a
    // power cut.
    for (const auto& directory : *made)
        if (auto flushed = flush(parentOf(directory)); !flushed)
            return failed(writeFailure(snapshot, flushed.error()));
    // A publish killed before its rename leaves its temporary file; the next
    // one clears it away.
    removeStaleTemporaryFiles(
        *container, [](std::string_view name) { return name == snapshotFileName; },
        abandonedTemporaryAge);
    if (auto written = writeFileAtomically(*container, snapshotFileName, document, flush); !written)
        return failed(writeFailure(snapshot, written.error()));
    return {};
}

} // namespace tavrin
