/*
 * Each step ends the load as soon as it yields nothing, so the decoder runs just on bytes that
 * were read from a regular file within the size limit.
 */
#include "core/storage/snapshot_loader.hpp"

#include "core/foundation/file_reading.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/app_group.hpp"
#include "core/storage/file_size_limits.hpp"

namespace tavrin {

std::optional<WidgetSnapshot> loadSnapshot(const FileManager& fileManager)
{
    auto container = fileManager.containerURL(appGroupIdentifier());
    if (!container)
        return std::nullopt;
    auto contents = readRegularFile(*container / snapshotFileName, maximumSnapshotDocumentSize);
    if (!contents)
        return std::nullopt;
    return decodeWidgetSnapshot(*contents);
}

} // namespace tavrin
