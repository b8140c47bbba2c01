/*
 * Checks that parked presses are removed by the id in their content and not by their file name.
 * Each test fills a queue directory in a temporary container, asks for a set of ids and looks at
 * both the reported outcome and the names left on disk. An outcome is either a failure, when the
 * queue cannot be used as a directory, or a removal that lists the removed files, the ids that
 * matched nothing and the files that failed. An absent queue belongs to the second case.
 */
#include "core/storage/pending_action_removal.hpp"

#include "core/foundation/file_reading.hpp"
#include "core/model/pending_widget_action_coding.hpp"
#include "support/files.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavrin;
using tavrin::testing::namesIn;
using tavrin::testing::TemporaryDirectory;

namespace {

const UUID firstID = *UUID::parse("AAAAAAAA-0000-4000-8000-000000000001");
const UUID secondID = *UUID::parse("BBBBBBBB-0000-4000-8000-000000000002");
const UUID thirdID = *UUID::parse("CCCCCCCC-0000-4000-8000-000000000003");

// Everything except the id is fixed, so two files differ only in what the removal matches on, and
// equal ids give equal bytes.
std::string pressFile(const UUID& id)
{
    return *encodePendingWidgetAction({id, *UUID::parse("5B1E3A4C-0D2F-4E6A-9B8C-7D6E5F4A3B2C"),
                                       20150, PendingWidgetAction::Kind::primary,
                                       *parseInternetDate("2025-03-01T08:15:00Z")});
}

// Nothing creates the queue directory up front. A test that writes no file therefore runs without
// one, and can put a plain file or a link in its place.
class PendingActionRemovalTest : public ::testing::Test {
protected:
    std::filesystem::path queue() const { return container / "pending-actions"; }
    void writeQueueFile(std::string_view name, std::string_view contents) const
    {
        container.write("pending-actions/" + std::string(name), contents);
    }
    // Makes a new file manager for each call, so nothing is carried over between two removals in
    // one test.
    Result<PendingActionRemoval, QueueDirectoryFailure> remove(std::vector<UUID> ids) const
    {
        return removePendingActions(FileManager::withContainer(container.path()), ids);
    }

    TemporaryDirectory container;
};

} // namespace

TEST_F(PendingActionRemovalTest, removes_the_files_whose_content_has_the_id_whatever_their_names)
{
    // Two files carry the first id under unrelated names. Both must go, since the removal does not
    // stop at the first match.
    writeQueueFile("renamed.json", pressFile(firstID));
    writeQueueFile("copy-of-first.json", pressFile(firstID));
    writeQueueFile(secondID.uuidString() + ".json", pressFile(secondID));
    writeQueueFile(thirdID.uuidString() + ".json", pressFile(thirdID));
    // Named after an id but not decoding to it, or being written: never removed.
    writeQueueFile(firstID.uuidString() + ".json", "{}");
    // The content matches a requested id, as it does in first.JSON below; only the names keep
    // these two from being removed.
    writeQueueFile("." + secondID.uuidString() + ".json.0.tmp", pressFile(secondID));
    writeQueueFile("first.JSON", pressFile(firstID));

    // Asked in lower case, as a UUID may be.
    auto outcome = remove({*UUID::parse("aaaaaaaa-0000-4000-8000-000000000001"), secondID});
    ASSERT_TRUE(outcome);
    auto& removal = *outcome;
    // The order of removal follows the directory listing, which the platform decides, so the names
    // are sorted before comparing. In byte order the capital B of the second id comes before the
    // lower-case names.
    std::sort(removal.removedFiles.begin(), removal.removedFiles.end());
    EXPECT_EQ(removal.removedFiles,
              (std::vector<std::string>{secondID.uuidString() + ".json", "copy-of-first.json",
                                        "renamed.json"}));
    EXPECT_TRUE(removal.unmatchedIDs.empty());
    EXPECT_TRUE(removal.failedFiles.empty());
    EXPECT_EQ(namesIn(queue()),
              (std::vector<std::string>{"." + secondID.uuidString() + ".json.0.tmp",
                                        firstID.uuidString() + ".json",
                                        thirdID.uuidString() + ".json", "first.JSON"}));
}

TEST_F(PendingActionRemovalTest, ids_without_a_file_are_reported_and_the_others_still_removed)
{
    writeQueueFile("a.json", pressFile(firstID));
    // The second id is asked for twice and has no file. It must be reported once, and must not
    // stop the first id, which stands between the two, from being removed.
    auto outcome = remove({secondID, firstID, secondID});
    auto& removal = outcome.value();
    EXPECT_EQ(removal.removedFiles, std::vector<std::string>{"a.json"});
    EXPECT_EQ(removal.unmatchedIDs, std::vector<UUID>{secondID});
    EXPECT_TRUE(namesIn(queue()).empty());
}

TEST_F(PendingActionRemovalTest, no_container_or_no_queue_leaves_every_id_unmatched)
{
    // The container exists here but has no queue directory; in the next call the container is
    // missing too. Both count as an empty queue, and checkQueueDirectory agrees by reporting no
    // failure.
    auto outcome = remove({firstID});
    EXPECT_EQ(outcome.value().unmatchedIDs, std::vector<UUID>{firstID});
    outcome = removePendingActions(FileManager::withContainer(container / "absent"), {{secondID}});
    EXPECT_EQ(outcome.value().unmatchedIDs, std::vector<UUID>{secondID});
    EXPECT_TRUE(checkQueueDirectory(FileManager::withContainer(container.path())));
    EXPECT_TRUE(checkQueueDirectory(FileManager::withContainer(container / "absent")));
}

TEST_F(PendingActionRemovalTest,
       a_queue_or_container_that_is_no_directory_is_a_failure_not_an_empty_queue)
{
    // A file under the queue's name must not pass for an empty queue: the caller would be told
    // that its ids are unmatched when in truth nothing could be read.
    container.write("pending-actions", "a plain file");
    auto outcome = remove({firstID});
    ASSERT_FALSE(outcome);
    EXPECT_NE(outcome.error().description.find("Not a directory"), std::string::npos);
    auto readable = checkQueueDirectory(FileManager::withContainer(container.path()));
    ASSERT_FALSE(readable);
    EXPECT_NE(readable.error().description.find("Not a directory"), std::string::npos);

    // Uses the plain file itself as the container, so the failure now lies one level higher in the
    // path.
    auto plainContainer = FileManager::withContainer(container / "pending-actions");
    EXPECT_FALSE(checkQueueDirectory(plainContainer));
    EXPECT_FALSE(removePendingActions(plainContainer, {{firstID}}));
}

TEST_F(PendingActionRemovalTest, follows_the_users_own_queue_link_but_never_a_link_in_the_queue)
{
    TemporaryDirectory elsewhere;
    // Lives in a second temporary directory, so whatever happens there can only have come through
    // a link.
    elsewhere.write("pending-actions/a.json", pressFile(firstID));
    auto outsidePress = elsewhere.write("b.json", pressFile(secondID));

    // The user's own link to the user's own directory is the queue, as the
    // reader and the writer take it: what was parked there can be removed.
    std::filesystem::create_symlink(elsewhere / "pending-actions", queue());
    auto outcome = remove({firstID});
    ASSERT_TRUE(outcome) << outcome.error().description;
    EXPECT_TRUE(namesIn(elsewhere / "pending-actions").empty());

    // A queue entry that is a link is removed itself; what it points to stays.
    std::filesystem::remove(queue());
    // Removing the link took away only the link itself, so its name is free for a real directory.
    std::filesystem::create_directory(queue());
    // The press is read through the link to learn its id, yet the removal acts on the link's own
    // name in the queue.
    std::filesystem::create_symlink(outsidePress, queue() / "b.json");
    outcome = remove({secondID});
    EXPECT_EQ(outcome.value().removedFiles, std::vector<std::string>{"b.json"});
    EXPECT_EQ(readRegularFile(outsidePress), pressFile(secondID));
}

TEST_F(PendingActionRemovalTest, entries_that_are_no_regular_files_are_passed_over_without_blocking)
{
    // Both odd entries are named after requested ids, so a removal that trusted names would try to
    // delete them. The FIFO would also hang a reader that opens it in blocking mode.
    std::filesystem::create_directories(queue() / (firstID.uuidString() + ".json"));
    ASSERT_EQ(::mkfifo((queue() / (secondID.uuidString() + ".json")).c_str(), 0600), 0);
    writeQueueFile("real.json", pressFile(secondID));

    auto outcome = remove({firstID, secondID});
    auto& removal = outcome.value();
    EXPECT_EQ(removal.removedFiles, std::vector<std::string>{"real.json"});
    // The second id is matched through real.json alone. The first has nothing but a directory to
    // its name and stays unmatched.
    EXPECT_EQ(removal.unmatchedIDs, std::vector<UUID>{firstID});
    EXPECT_EQ(namesIn(queue()), (std::vector<std::string>{firstID.uuidString() + ".json",
                                                          secondID.uuidString() + ".json"}));
}
