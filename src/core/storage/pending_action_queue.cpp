#include "core/storage/pending_action_queue.hpp"

#include "core/foundation/directory.hpp"
#include "core/foundation/file_writing.hpp"
#include "core/foundation/temporary_files.hpp"
#include "core/model/pending_widget_action_coding.hpp"
#include "core/storage/app_group.hpp"
#include "core/storage/file_size_limits.hpp"
#include "core/storage/queue_location.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace tavrin {

bool isQueueFileName(std::string_view name)
{
    constexpr std::string_view extension = ".json";
    return name.size() > extension.size() && name.ends_with(extension);
}

namespace {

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

const Date& requestedAtOf(const PendingWidgetAction& action)
{
    return action.requestedAt;
}
const Date& requestedAtOf(const ParkedPress& press)
{
    return press.action.requestedAt;
}

// Every readable, decodable "*.json" file of the queue, made into a `Record`
// by `makeRecord` from the decoded press and its file name, earliest
// `requestedAt` first; equal times keep the listing order.
template <typename Record, typename MakeRecord>
std::vector<Record> readQueue(const FileManager& fileManager, MakeRecord makeRecord)
{
    auto queue = queueLocation(fileManager);
    if (!queue || !*queue)
        return {};
    auto directory = Directory::open(**queue);
    if (!directory)
        return {};
    auto names = directory->entryNames();
    if (!names)
        return {};

    std::vector<Record> records;
    records.reserve(names->size());
    PendingWidgetActionDecoder decoder;
    std::vector<char> buffer;
    for (std::size_t index = 0; index < names->size(); ++index) {
        std::string_view name = (*names)[index];
        if (!isQueueFileName(name))
            continue;
        auto contents =
            directory->readListedFile(*names, index, buffer, maximumPendingActionFileSize);
        if (!contents)
            continue;
        if (auto action = decoder.decode(*contents))
            records.push_back(makeRecord(std::move(*action), name));
    }
    std::stable_sort(records.begin(), records.end(), [](const auto& left, const auto& right) {
        return requestedAtOf(left) < requestedAtOf(right);
    });
    return records;
}

} // namespace

PendingActionQueue::PendingActionQueue(FileManager fileManager)
    : m_fileManager(std::move(fileManager))
{
}

Result<void> PendingActionQueue::park(const PendingWidgetAction& action) const
{
    auto container = trustedContainer(m_fileManager);
    if (!container)
        return failed(container.error().error);
    if (!*container || !(*container)->exists)
        return {};
    auto queue = queueLocation(m_fileManager);
    if (!queue)
        return failed(queue.error().error);
    auto directory = *queue ? **queue : (*container)->path / pendingActionsDirectoryName;
    if (auto made = createDirectories(directory); !made)
        return failed(made.error());
    if (sweeps(action))
        removeStaleTemporaryFiles(directory, isPressFileName, abandonedTemporaryAge);
    auto contents = encodePendingWidgetAction(action);
    if (!contents)
        return failed(contents.error());
    return writeFileAtomically(directory, action.id.uuidString() + ".json", *contents);
}

std::vector<PendingWidgetAction> PendingActionQueue::pendingActions() const
{
    return readQueue<PendingWidgetAction>(
        m_fileManager, [](PendingWidgetAction&& action, std::string_view) { return action; });
}

std::vector<ParkedPress> PendingActionQueue::parkedPresses() const
{
    return readQueue<ParkedPress>(m_fileManager,
                                  [](PendingWidgetAction&& action, std::string_view name) {
                                      return ParkedPress{action, std::string(name)};
                                  });
}

} // namespace tavrin
