/*
 * Creates directories and writes files in a temporary directory, then checks both the returned
 * result and what is left on disk. createDirectories reports the directories it had to make, and
 * writeFileAtomically must leave either the finished file or no trace of its attempt.
 */
#include "core/foundation/file_writing.hpp"

#include "core/foundation/file_reading.hpp"
#include "support/files.hpp"
#include "support/temporary_directory.hpp"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::testing::namesIn;
using tavrin::testing::TemporaryDirectory;

TEST(FileWriting, creates_missing_parents_and_accepts_an_existing_directory)
{
    TemporaryDirectory directory;
    // The result lists the new directories from the outermost inwards. A second call succeeds with
    // an empty list, which is different from an error.
    EXPECT_EQ(createDirectories(directory / "a/b/c"),
              (std::vector{directory / "a", directory / "a/b", directory / "a/b/c"}));
    EXPECT_TRUE(std::filesystem::is_directory(directory / "a/b/c"));
    EXPECT_EQ(createDirectories(directory / "a/b/c"), std::vector<std::filesystem::path>());
    // A trailing slash must not add an empty last component to the list.
    EXPECT_EQ(createDirectories(directory / "a/b/"), std::vector<std::filesystem::path>());
}

TEST(FileWriting, every_directory_made_has_the_permissions_asked_for)
{
    TemporaryDirectory directory;
    // Both levels are missing, so the check covers the parent made on the way as well as the
    // directory asked for.
    ASSERT_TRUE(createDirectories(directory / "a/b", std::filesystem::perms::owner_all));
    for (auto made : {directory / "a", directory / "a/b"})
        EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all)
            << made;
}

TEST(FileWriting, a_file_in_the_way_of_a_directory_is_not_a_directory)
{
    TemporaryDirectory directory;
    directory.write("plain", "");
    std::filesystem::create_symlink(directory / "nowhere", directory / "dangling");
    // The name itself is taken, a parent is a plain file, or a link leads nowhere: all three give
    // the same ENOTDIR.
    for (auto path : {directory / "plain", directory / "plain/below", directory / "dangling"})
        EXPECT_EQ(createDirectories(path), failed(PlatformError{ENOTDIR, "Not a directory"}))
            << path;
}

TEST(FileWriting, an_atomic_write_replaces_the_file_and_leaves_nothing_else)
{
    TemporaryDirectory directory;
    directory.write("x.json", "old");
    EXPECT_TRUE(writeFileAtomically(directory.path(), "x.json", "new contents"));
    EXPECT_EQ(readRegularFile(directory / "x.json"), "new contents");
    // Listing the whole directory also shows that no temporary file stayed behind.
    EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"x.json"});
}

TEST(FileWriting, a_failed_write_reports_the_error_and_leaves_no_file)
{
    TemporaryDirectory directory;
    auto written = writeFileAtomically(directory / "missing", "x.json", "{}");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, ENOENT);
    // Renaming onto a directory fails after the temporary file was written.
    std::filesystem::create_directories(directory / "taken.json/inside");
    written = writeFileAtomically(directory.path(), "taken.json", "{}");
    ASSERT_FALSE(written);
    // The directory in the way is untouched, and the temporary file was removed after the failed
    // rename.
    EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"taken.json"});
}
