#pragma once

#include "core/foundation/file_manager.hpp"
#include "core/foundation/file_writing.hpp"
#include "core/foundation/result.hpp"
#include "core/storage/file_size_limits.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavrin {

// Why a document was not published. Nothing in the container changed.
struct PublishFailure {
    enum class Kind {
        unreadableDocument, // not a regular file, too large, or a failed read
        changedWhileRead,   // written to while it was read: perhaps a mix of two versions
        notASnapshot,       // the widget's decoder refuses it
        unusableContainer,  // no container location, or one that cannot be a directory
        writeFailed,        // the container is fine but the file could not be placed or flushed
    };

    Kind kind;
    // One line naming the place and the reason; for `notASnapshot` exactly
    // what `check` prints ("$.habits[2].lastSeven: missing key").
    std::string description;
};

// Reads the document to publish: a regular file of at most
// `maximumSnapshotDocumentSize` bytes. A FIFO, a device or a directory is
// refused at once, without blocking.
Result<std::string, PublishFailure> readSnapshotDocument(const std::filesystem::path& path);

// The same from an open descriptor such as standard input, read to its end
// or until it passes the limit.
Result<std::string, PublishFailure> readSnapshotDocument(int descriptor);

// Decodes `document` with the widget's own decoder and, when it decodes,
// places its bytes unchanged (so the application's own keys survive) as
// "widget-snapshot.json" in the container, atomically and durably. A missing
// container is created with mode 0700, with any missing parents, each flushed
// into its parent before the file is placed. Every directory is flushed with
// `flush`, and a flush that fails fails the publish. The file is replaced by
// rename, never written through: a symbolic link standing under its name is
// replaced, not followed. On any failure before the rename the old snapshot
// stays; only the flush after it can fail with the new one in place.
Result<void, PublishFailure> publishSnapshot(const FileManager& fileManager,
                                             std::string_view document,
                                             const DirectoryFlush& flush = flushDirectory);

} // namespace tavrin
