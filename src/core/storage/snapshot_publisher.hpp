#pragma once

#include "core/foundation/file_manager.hpp"
#include "core/foundation/platform_error.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tavrin {

// The largest snapshot document accepted for publishing, 16 MiB. The widget
// reads the whole file at every timeline request; a day of a thousand habits
// takes well under 1 MiB.
inline constexpr std::size_t maximumSnapshotDocumentSize = std::size_t{16} << 20;

// Why a document was not published. Nothing in the container changed.
struct PublishFailure {
    enum class Kind {
        unreadableDocument, // not a regular file, too large, or a failed read
        notASnapshot,       // the widget's decoder refuses it
        unusableContainer,  // no container location, or one that cannot be a directory
        writeFailed,        // the container is fine but the file could not be placed
    };

    Kind kind;
    // One line naming the place and the reason; for `notASnapshot` exactly
    // what `check` prints ("$.habits[2].lastSeven: missing key").
    std::string description;
};

// Reads the document to publish: a regular file of at most
// `maximumSnapshotDocumentSize` bytes. A FIFO, a device or a directory is
// refused at once, without blocking.
std::variant<std::string, PublishFailure> readSnapshotDocument(const std::filesystem::path& path);

// The same from an open descriptor such as standard input, read to its end
// or until it passes the limit.
std::variant<std::string, PublishFailure> readSnapshotDocument(int descriptor);

// Decodes `document` with the widget's own decoder and, when it decodes,
// places its bytes unchanged (so the application's own keys survive) as
// "widget-snapshot.json" in the container, atomically and durably. A missing
// container is created with mode 0700, with any missing parents. The file is
// replaced by rename, never written through: a symbolic link standing under
// its name is replaced, not followed. On any failure the old snapshot stays.
std::optional<PublishFailure> publishSnapshot(const FileManager& fileManager,
                                              std::string_view document);

} // namespace tavrin
