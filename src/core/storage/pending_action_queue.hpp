#pragma once

#include "core/foundation/file_manager.hpp"
#include "core/foundation/result.hpp"
#include "core/model/pending_widget_action.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// The queue directory, directly inside the shared container.
inline constexpr std::string_view pendingActionsDirectoryName = "pending-actions";

// Whether the reader takes a queue entry of this name for a press: its path
// extension is exactly "json" ("x.json" counts; "y.JSON", "z.json.tmp" and
// "json" do not).
bool isQueueFileName(std::string_view name);

// A parked press with the name of the file it was read from.
struct ParkedPress {
    PendingWidgetAction action;
    std::string fileName;

    friend bool operator==(const ParkedPress&, const ParkedPress&) = default;
};

// Parked presses, one file per press named "<UUID>.json", shared without locks
// with the main application, which applies and removes them. Keeps no state:
// every call looks the container up afresh. Nothing is logged here.
class PendingActionQueue {
public:
    explicit PendingActionQueue(FileManager fileManager = FileManager::defaultManager());

    // Writes the press atomically and durably. No container is success with
    // nothing written; a failure is the error of the step that failed and
    // leaves no partial file.
    Result<void> park(const PendingWidgetAction& action) const;

    // Every readable, decodable "*.json" file of the queue, earliest
    // `requestedAt` first; equal times keep the directory's listing order.
    // Never fails, and never deletes, renames or rewrites a file.
    std::vector<PendingWidgetAction> pendingActions() const;

    // The same list, read the same way, with each record's file name: for the
    // main application, which removes what it has applied.
    std::vector<ParkedPress> parkedPresses() const;

private:
    FileManager m_fileManager;
};

} // namespace tavrin
