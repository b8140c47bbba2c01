#pragma once

#include "core/foundation/file_manager.hpp"
#include "core/model/widget_snapshot.hpp"

#include <optional>
#include <string_view>

namespace tavrin {

// The main application's snapshot, directly inside the shared container.
inline constexpr std::string_view snapshotFileName = "widget-snapshot.json";

// Looks the container up for `appGroupIdentifier()`, reads the snapshot file
// whole and decodes it, afresh on every call. No container, no readable
// regular file of at most `maximumSnapshotDocumentSize` bytes or a failed
// decode is none; nothing is reported or logged.
std::optional<WidgetSnapshot>
loadSnapshot(const FileManager& fileManager = FileManager::defaultManager());

} // namespace tavrin
