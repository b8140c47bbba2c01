/*
 * Checks how a snapshot document is read from a path or descriptor and published into a container.
 * Publishing validates the document, creates the container if needed, puts the new file in place
 * by renaming and flushes the directories concerned. The tests look at the bytes on disk, the
 * directory modes, the names left behind and the kind of failure reported. A replaceable flush
 * function lets them record the order of flushes or simulate a failing disk, and one test sets a
 * reader against a thread that rewrites the file.
 */
#include "core/storage/snapshot_publisher.hpp"

#include "core/foundation/file_reading.hpp"
#include "core/foundation/temporary_files.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/snapshot_loader.hpp"
#include "support/files.hpp"
#include "support/temporary_directory.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tavrin;
using tavrin::testing::namesIn;
using tavrin::testing::TemporaryDirectory;

namespace {

std::string exampleDocument()
{
    return *readRegularFile(TAVRIN_SOURCE_DIR "/data/example-snapshot.json");
}

// The mask keeps the permission bits along with set-user-ID, set-group-ID and sticky, and drops
// the file type, so the result compares directly with values such as 0700.
mode_t permissionsOf(const std::filesystem::path& path)
{
    struct stat status;
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// If the result is unexpectedly a success, this records a test failure and returns a default kind,
// because a success has no error to read.
PublishFailure::Kind failureKind(const Result<std::string, PublishFailure>& result)
{
    EXPECT_FALSE(result);
    return result ? PublishFailure::Kind{} : result.error().kind;
}

} // namespace

TEST(SnapshotPublisher, places_the_bytes_as_given_in_a_private_container_made_with_its_parents)
{
    TemporaryDirectory root;
    auto container = root / "data/group";
    // The application's own key and its layout survive; the widget ignores the key.
    auto document = exampleDocument();
    // Position 1 lies just behind the opening brace, so the extra member becomes the first in the
    // object. Comparing whole documents later shows that publishing writes the given bytes and
    // does not encode the snapshot again.
    document.insert(1, "\n  \"application\": {\"revision\": 7},");

    EXPECT_TRUE(publishSnapshot(FileManager::withContainer(container), document));
    EXPECT_EQ(readRegularFile(container / "widget-snapshot.json"), document);
    EXPECT_EQ(namesIn(container), std::vector<std::string>{"widget-snapshot.json"});
    EXPECT_EQ(permissionsOf(container), 0700u);
    // The parent did not exist either, and it gets the same private mode as the container itself.
    EXPECT_EQ(permissionsOf(root / "data"), 0700u);
    EXPECT_TRUE(loadSnapshot(FileManager::withContainer(container)).has_value());
}

TEST(SnapshotPublisher, an_existing_container_keeps_its_mode_and_the_new_snapshot_replaces_the_old)
{
    TemporaryDirectory container;
    ::chmod(container.path().c_str(), 0750);
    // The previous content need not be a valid snapshot; it is replaced regardless.
    container.write("widget-snapshot.json", "old");
    auto document = exampleDocument();
    EXPECT_TRUE(publishSnapshot(FileManager::withContainer(container.path()), document));
    EXPECT_EQ(readRegularFile(container / "widget-snapshot.json"), document);
    EXPECT_EQ(permissionsOf(container.path()), 0750u);
}

TEST(SnapshotPublisher, a_document_the_widget_refuses_leaves_the_old_snapshot_and_says_why)
{
    TemporaryDirectory container;
    container.write("widget-snapshot.json", "old");
    auto document = exampleDocument();
    // The quoted word is 7 characters long, quotes included. Only its first occurrence changes,
    // which is the kind of the first habit, as the path in the expected message shows. Kinds are
    // matched by case.
    document.replace(document.find("\"count\""), 7, "\"Count\"");

    auto published = publishSnapshot(FileManager::withContainer(container.path()), document);
    ASSERT_FALSE(published);
    EXPECT_EQ(published.error().kind, PublishFailure::Kind::notASnapshot);
    EXPECT_EQ(published.error().description,
              "$.habits[0].kind: \"Count\" is not one of check, count, duration, avoid");
    EXPECT_EQ(readRegularFile(container / "widget-snapshot.json"), "old");
    // Shows that the refused attempt left no temporary file next to the old snapshot.
    EXPECT_EQ(namesIn(container.path()), std::vector<std::string>{"widget-snapshot.json"});

    // Nothing is created for a refused document either.
    auto absent = container / "absent";
    EXPECT_FALSE(publishSnapshot(FileManager::withContainer(absent), ""));
    EXPECT_FALSE(std::filesystem::exists(absent));
}

TEST(SnapshotPublisher, a_container_path_that_is_a_file_is_refused_and_left_alone)
{
    TemporaryDirectory root;
    auto file = root.write("plain", "mine");
    // Covers the file as the container itself and as a parent of the container. Creating
    // directories fails in both cases with the same kind.
    for (auto container : {file, file / "below"}) {
        auto published = publishSnapshot(FileManager::withContainer(container), exampleDocument());
        ASSERT_FALSE(published) << container;
        EXPECT_EQ(published.error().kind, PublishFailure::Kind::unusableContainer);
        EXPECT_NE(published.error().description.find("Not a directory"), std::string::npos)
            << published.error().description;
    }
    EXPECT_EQ(readRegularFile(file), "mine");
}

TEST(SnapshotPublisher, a_symbolic_link_under_the_snapshots_name_is_replaced_not_written_through)
{
    TemporaryDirectory container, elsewhere;
    auto outside = elsewhere.write("precious", "outside");
    // Opening this name for writing would follow the link and overwrite the outside file. Renaming
    // a finished file onto it replaces the link itself.
    std::filesystem::create_symlink(outside, container / "widget-snapshot.json");

    EXPECT_TRUE(publishSnapshot(FileManager::withContainer(container.path()), exampleDocument()));
    EXPECT_EQ(readRegularFile(outside), "outside");
    EXPECT_FALSE(std::filesystem::is_symlink(container / "widget-snapshot.json"));
    EXPECT_EQ(readRegularFile(container / "widget-snapshot.json"), exampleDocument());
}

TEST(SnapshotPublisher, reading_refuses_what_is_not_a_regular_file_or_is_too_large_without_blocking)
{
    TemporaryDirectory directory;
    ASSERT_EQ(::mkfifo((directory / "fifo").c_str(), 0600), 0);
    auto large = directory.write("large.json", "");
    // One byte over the limit must be refused, and exactly the limit accepted. Resizing sets the
    // length without the test having to write out the data.
    std::filesystem::resize_file(large, maximumSnapshotDocumentSize + 1);
    auto largest = directory.write("largest.json", "");
    std::filesystem::resize_file(largest, maximumSnapshotDocumentSize);

    for (auto path : {directory / "fifo", directory.path(), directory / "missing", large})
        EXPECT_EQ(failureKind(readSnapshotDocument(path)), PublishFailure::Kind::unreadableDocument)
            << path;
    auto atLimit = readSnapshotDocument(largest);
    ASSERT_TRUE(atLimit);
    // A file filled by resizing is no snapshot, yet reading succeeds: this step checks size and
    // file type and leaves the content to publishing.
    EXPECT_EQ(atLimit->size(), maximumSnapshotDocumentSize);
}

TEST(SnapshotPublisher, reading_a_stream_stops_one_byte_past_the_limit)
{
    TemporaryDirectory directory;
    auto large = directory.write("large.json", "");
    // Twice the limit, so the data goes on well past the point where reading has to give up.
    std::filesystem::resize_file(large, maximumSnapshotDocumentSize * 2);
    int descriptor = ::open(large.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    auto result = readSnapshotDocument(descriptor);
    ::close(descriptor);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description,
              "standard input is larger than 16 MiB, the most a snapshot may be");

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Two bytes fit in the pipe's buffer, so the write returns although nobody is reading yet. The
    // write end is closed afterwards because the reader waits for the end of the stream and would
    // otherwise never get it.
    ASSERT_EQ(::write(pipeEnds[1], "{}", 2), 2);
    ::close(pipeEnds[1]);
    result = readSnapshotDocument(pipeEnds[0]);
    ::close(pipeEnds[0]);
    EXPECT_EQ(result, "{}");
}

TEST(SnapshotPublisher, flushes_each_new_directory_into_its_parent_and_the_container_last)
{
    TemporaryDirectory root;
    auto container = root / "data/group";
    std::vector<std::filesystem::path> flushed;
    // Records the directory and then really flushes it, so the publish runs its normal course.
    auto recordingFlush = [&](const std::filesystem::path& directory) {
        flushed.push_back(directory);
        return flushDirectory(directory);
    };
    EXPECT_TRUE(
        publishSnapshot(FileManager::withContainer(container), exampleDocument(), recordingFlush));
    // A new directory is an entry in its parent, so the parent has to be flushed for the entry to
    // last: root for "data", then "data" for "group". The container comes last because the
    // snapshot's own entry appears only with the rename.
    EXPECT_EQ(flushed, (std::vector<std::filesystem::path>{root.path(), root / "data", container}));
}

TEST(SnapshotPublisher, a_directory_flush_that_fails_fails_the_publish_as_a_write)
{
    // What a disk failing under the file system answers.
    auto failingFlush = [](const std::filesystem::path&) -> Result<void> {
        return failed(platformError(EIO));
    };
    TemporaryDirectory root;
    root.write("existing/widget-snapshot.json", "old");
    // A new container fails before the snapshot is placed in it; an existing
    // one after the rename, which alone makes the new snapshot visible.
    struct Case {
        std::filesystem::path container;
        bool placed;
    };
    for (const auto& c : {Case{root / "new", false}, Case{root / "existing", true}}) {
        // With the failing function the publish ends at its first flush. For the new container
        // that is the flush of its parent, and for the existing one the flush that follows the
        // rename.
        auto published = publishSnapshot(FileManager::withContainer(c.container), exampleDocument(),
                                         failingFlush);
        ASSERT_FALSE(published) << c.container;
        EXPECT_EQ(published.error().kind, PublishFailure::Kind::writeFailed);
        // The message names the snapshot file, although the call that failed was given a
        // directory.
        EXPECT_EQ(published.error().description,
                  "cannot write " + (c.container / "widget-snapshot.json").string() +
                      ": Input/output error");
        EXPECT_EQ(readRegularFile(c.container / "widget-snapshot.json").has_value(), c.placed)
            << c.container;
    }
}

TEST(SnapshotPublisher, clears_away_only_its_own_temporary_files_older_than_an_hour)
{
    TemporaryDirectory container;
    const auto ageBy = [](const std::filesystem::path& file, std::chrono::minutes age) {
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - age);
    };
    // The same base name is used twice, so temporaryNameFor has to give a different name each
    // time, or the second write would replace the first file.
    const auto abandoned = container.write(temporaryNameFor("widget-snapshot.json"), "{");
    ageBy(abandoned, std::chrono::minutes(61));
    const auto inProgress = container.write(temporaryNameFor("widget-snapshot.json"), "{");
    // 59 and 61 minutes lie close on either side of the one-hour limit, and the younger file could
    // still be in use by another publisher.
    ageBy(inProgress, std::chrono::minutes(59));
    const auto notOurs = container.write(temporaryNameFor("other.json"), "{");
    // Old enough to be removed, but made for a different target name.
    ageBy(notOurs, std::chrono::minutes(61));

    EXPECT_TRUE(publishSnapshot(FileManager::withContainer(container.path()), exampleDocument()));
    EXPECT_FALSE(std::filesystem::exists(abandoned));
    EXPECT_TRUE(std::filesystem::exists(inProgress));
    EXPECT_TRUE(std::filesystem::exists(notOurs));
}

TEST(SnapshotPublisher,
     a_document_rewritten_in_place_while_it_is_read_is_refused_never_published_mixed)
{
    TemporaryDirectory directory;
    // 8 MiB, half the reading limit. The size makes each read and write slow enough to overlap,
    // and the example has to be smaller than this for the padding length to make sense.
    constexpr std::size_t size = 8 << 20;
    const std::string padding(size - exampleDocument().size(), ' ');
    // Both versions are valid and equally long, so a rewrite never shows in the file size. The
    // example stands at opposite ends: a mix of the start of one and the end of the other holds
    // either two documents in a row or nothing but spaces, and neither decodes.
    const std::string versions[] = {exampleDocument() + padding, padding + exampleDocument()};
    const auto file = directory.write("snapshot.json", versions[0]);

    std::atomic<bool> done = false;
    std::thread writer([&] {
        // Opened without truncation, so the file keeps its full length while it is rewritten in
        // place.
        const int descriptor = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        // Starts at 1 because the file already holds version 0, so the first write changes the
        // content too.
        for (std::size_t turn = 1; !done; ++turn)
            EXPECT_EQ(::pwrite(descriptor, versions[turn % 2].data(), size, 0), ssize_t(size));
        ::close(descriptor);
    });
    int refused = 0;
    // On a busy machine the writer may sleep through many reads: read on
    // until one overlaps a write, within a bound.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Makes at least 60 attempts. After that it goes on only while nothing has been refused, for
    // up to 20 seconds from the start.
    for (int attempt = 0;
         attempt < 60 || (refused == 0 && std::chrono::steady_clock::now() < giveUp); ++attempt) {
        const auto document = readSnapshotDocument(file);
        if (!document) {
            // The file always exists and stays under the limit, so a change during the read is the
            // one acceptable reason for refusal.
            EXPECT_EQ(document.error().kind, PublishFailure::Kind::changedWhileRead);
            ++refused;
            continue;
        }
        // A writer paused in the middle of its rewrite for the length of both
        // reads leaves nothing that tells them apart; what they read then is
        // no snapshot, and publishing refuses it.
        if (*document != versions[0] && *document != versions[1])
            EXPECT_FALSE(decodeWidgetSnapshot(*document)) << "a mix of both taken for a snapshot";
    }
    // The flag must be set before joining, as the writer loops until it sees it. The thread must
    // be joined before it goes out of scope, because destroying a joinable thread ends the
    // program.
    done = true;
    writer.join();
    // Without at least one refusal the reads never met a write, and the test would have shown
    // nothing.
    EXPECT_GT(refused, 0);
}
