#include "storage/pending_action_queue.hpp"

#include "model/pending_widget_action_coding.hpp"
#include "platform/foundation/directory.hpp"
#include "platform/foundation/file_writing.hpp"
#include "platform/foundation/temporary_files.hpp"
#include "storage/app_group.hpp"

#include <algorithm>
#include <cerrno>

namespace tavrin {

namespace {

// The path extension is what follows the last dot, compared exactly: "x.json"
// counts, "y.JSON", "z.json.tmp" and "json" do not.
bool hasJsonExtension(std::string_view name)
{
    constexpr std::string_view extension = ".json";
    return name.size() > extension.size() && name.ends_with(extension);
}

// A parker is done with its temporary file within moments; one an hour old was
// left by a parker killed before its rename.
constexpr std::chrono::hours abandonedTemporaryAge{1};

// Looking for abandoned temporary files lists the whole queue, which may hold
// thousands of presses while the main application is away. So one park in
// sixteen looks, chosen by the first byte of its fresh random id: a burst of
// presses does not list the queue at every press, and an abandoned file still
// goes within a few presses.
constexpr std::uint8_t sweepingIdBelow = 256 / 16;

bool sweeps(const PendingWidgetAction& action)
{
    return action.id.bytes()[0] < sweepingIdBelow;
}

// The names park gives its files: an id in upper case and ".json".
bool isPressFileName(std::string_view name)
{
    constexpr std::string_view extension = ".json";
    if (!name.ends_with(extension))
        return false;
    name.remove_suffix(extension.size());
    const auto id = UUID::parse(name);
    return id && id->uuidString() == name;
}

} // namespace

PendingActionQueue::PendingActionQueue(FileManager fileManager)
    : m_fileManager(std::move(fileManager))
{
}

std::optional<PlatformError> PendingActionQueue::park(const PendingWidgetAction& action) const
{
    auto container = m_fileManager.containerURL(appGroupIdentifier());
    if (!container)
        return std::nullopt;
    auto directory = *container / pendingActionsDirectoryName;
    if (auto error = createDirectories(directory))
        return error;
    if (sweeps(action))
        removeStaleTemporaryFiles(directory, isPressFileName, abandonedTemporaryAge);
    auto contents = encodePendingWidgetAction(action);
    if (!contents)
        return PlatformError{EINVAL, "The press's time lies outside the years 0000 to 9999"};
    return writeFileAtomically(directory, action.id.uuidString() + ".json", *contents);
}

std::vector<PendingWidgetAction> PendingActionQueue::pendingActions() const
{
    auto container = m_fileManager.containerURL(appGroupIdentifier());
    if (!container)
        return {};
    auto directory = Directory::open(*container / pendingActionsDirectoryName);
    if (!directory)
        return {};
    auto names = directory->entryNames();
    if (!names)
        return {};

    std::vector<PendingWidgetAction> actions;
    actions.reserve(names->size());
    PendingWidgetActionDecoder decoder;
    std::string contents;
    for (std::size_t index = 0; index < names->size(); ++index) {
        std::string_view name = (*names)[index];
        if (!hasJsonExtension(name) || directory->readRegularFile(name.data(), contents))
            continue;
        if (auto action = decoder.decode(contents))
            actions.push_back(*action);
    }
    std::stable_sort(actions.begin(), actions.end(), [](const auto& left, const auto& right) {
        return left.requestedAt < right.requestedAt;
    });
    return actions;
}

} // namespace tavrin
