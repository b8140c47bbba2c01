#include "core/storage/snapshot_publisher.hpp"

#include "core/foundation/file_writing.hpp"
#include "core/foundation/retry_on_interrupt.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/app_group.hpp"
#include "core/storage/snapshot_loader.hpp"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

// Only the owner may read the habits or park presses.
constexpr mode_t privateDirectoryMode = 0700;
constexpr std::size_t readChunkSize = 64 * 1024;

std::string sizeLimitText()
{
    return fmt::format("{} MiB", maximumSnapshotDocumentSize >> 20);
}

PublishFailure unreadable(std::string description)
{
    return {PublishFailure::Kind::unreadableDocument, std::move(description)};
}

// Reads to the end, or one byte past the limit, which is enough to refuse.
std::variant<std::string, PlatformError> readAtMostOverLimit(int descriptor)
{
    std::string contents;
    char buffer[readChunkSize];
    while (contents.size() <= maximumSnapshotDocumentSize) {
        ssize_t count = retryOnInterrupt([&] { return ::read(descriptor, buffer, sizeof buffer); });
        if (count < 0)
            return platformError(errno);
        if (count == 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    return contents;
}

std::variant<std::string, PublishFailure> boundedDocument(int descriptor, std::string_view source)
{
    auto contents = readAtMostOverLimit(descriptor);
    if (auto* error = std::get_if<PlatformError>(&contents))
        return unreadable(fmt::format("cannot read {}: {}", source, error->description));
    auto& document = std::get<std::string>(contents);
    if (document.size() > maximumSnapshotDocumentSize)
        return unreadable(fmt::format("{} is larger than {}, the most a snapshot may be", source,
                                      sizeLimitText()));
    return std::move(document);
}

bool isDirectory(const std::filesystem::path& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void flushDirectory(const std::filesystem::path& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// Like `mkdir -p -m 0700`: every directory it makes is private, and each is
// flushed into its parent so that the container survives a power cut with the
// snapshot placed in it.
std::optional<PlatformError> createPrivateDirectories(const std::filesystem::path& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? std::nullopt : std::optional{platformError(ENOTDIR)};
    auto parent = path.parent_path();
    if (!parent.empty() && parent != path)
        if (auto error = createPrivateDirectories(parent))
            return error;
    if (::mkdir(path.c_str(), privateDirectoryMode) != 0) {
        if (errno == EEXIST && isDirectory(path))
            return std::nullopt;
        return platformError(errno == EEXIST ? ENOTDIR : errno);
    }
    flushDirectory(parent.empty() ? std::filesystem::path(".") : parent);
    return std::nullopt;
}

} // namespace

std::variant<std::string, PublishFailure> readSnapshotDocument(const std::filesystem::path& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return unreadable(
            fmt::format("cannot read {}: {}", path.string(), platformError(errno).description));
    struct stat status;
    std::optional<PublishFailure> refusal;
    if (::fstat(descriptor, &status) != 0)
        refusal = unreadable(
            fmt::format("cannot read {}: {}", path.string(), platformError(errno).description));
    else if (S_ISDIR(status.st_mode))
        refusal = unreadable(
            fmt::format("cannot read {}: {}", path.string(), platformError(EISDIR).description));
    else if (!S_ISREG(status.st_mode))
        refusal = unreadable(fmt::format("cannot read {}: Not a regular file", path.string()));
    else if (static_cast<std::uintmax_t>(status.st_size) > maximumSnapshotDocumentSize)
        refusal = unreadable(fmt::format("{} is larger than {}, the most a snapshot may be",
                                         path.string(), sizeLimitText()));
    if (refusal) {
        ::close(descriptor);
        return *refusal;
    }
    auto document = boundedDocument(descriptor, path.string());
    ::close(descriptor);
    return document;
}

std::variant<std::string, PublishFailure> readSnapshotDocument(int descriptor)
{
    return boundedDocument(descriptor, "standard input");
}

std::optional<PublishFailure> publishSnapshot(const FileManager& fileManager,
                                              std::string_view document)
{
    auto decoded = decodeWidgetSnapshotReportingFailure(document);
    if (auto* failure = std::get_if<DecodingFailure>(&decoded))
        return PublishFailure{PublishFailure::Kind::notASnapshot, describe(*failure)};

    auto container = fileManager.containerLocation(appGroupIdentifier());
    if (!container)
        return PublishFailure{
            PublishFailure::Kind::unusableContainer,
            fmt::format("no shared container for the app group \"{}\"", appGroupIdentifier())};
    if (auto error = createPrivateDirectories(*container))
        return PublishFailure{PublishFailure::Kind::unusableContainer,
                              fmt::format("the container {} cannot be used: {}",
                                          container->string(), error->description)};
    if (auto written = writeFileAtomically(*container, snapshotFileName, document); !written)
        return PublishFailure{PublishFailure::Kind::writeFailed,
                              fmt::format("cannot write {}: {}",
                                          (*container / snapshotFileName).string(),
                                          written.error().description)};
    return std::nullopt;
}

} // namespace tavrin
