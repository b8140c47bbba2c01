#include "core/storage/snapshot_loader.hpp"

#include "core/foundation/file_reading.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/app_group.hpp"

namespace tavrin {

std::optional<WidgetSnapshot> loadSnapshot(const FileManager& fileManager)
{
    auto container = fileManager.containerURL(appGroupIdentifier());
    if (!container)
        return std::nullopt;
    auto contents = readRegularFile(*container / snapshotFileName);
    if (!contents)
        return std::nullopt;
    return decodeWidgetSnapshot(*contents);
}

} // namespace tavrin
